// Feeds arbitrary bytes to the profile file reader, then opens whatever
// field 20 holds as a sealed password, as reading a profile does.
#include "profiles/password_protection.h"
#include "profiles/profile_format.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace Scrivolt;
    static const QByteArray key(PasswordProtection::KeySize, '\x2a');

    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ProfileFields fields = ProfileFormat::read(bytes);

    // A value never outgrows the file: each byte gives at most one character,
    // and each line end, one byte at least, comes back as CR LF.
    for (const std::optional<QString> &value : fields) {
        if (value && value->size() > 2 * qsizetype(size))
            std::abort();
    }
    if (const std::optional<QString> &stored = fields[19]; stored && PasswordProtection::isSealed(*stored))
        (void)PasswordProtection::open(*stored, key);
    return 0;
}
