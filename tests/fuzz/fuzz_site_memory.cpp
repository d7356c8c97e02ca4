// Feeds arbitrary bytes to the reader of sitememory.txt, as an editor or a
// damaged disk may leave it, and checks that what it reads is written back
// as a file that reads as the same boxes.
#include "sites/memory/site_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace Scrivolt;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<LearnedBox> boxes;
    QString error;
    const bool read = SiteMemory::parse(bytes, &boxes, &error);
    if (read != error.isEmpty() || (!read && !boxes.isEmpty()))
        std::abort();
    QList<LearnedBox> again;
    if (!SiteMemory::parse(SiteMemory::format(boxes), &again, &error) || again != boxes)
        std::abort();
    return 0;
}
