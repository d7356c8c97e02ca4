// Feeds arbitrary bytes to the catalogue loader as art.txt, decoding every
// line, and looks up every built-in key in the table it fills.
#include "sites/catalogue/site_catalogue.h"
#include "quiet_notices.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace Scrivolt;
    dropNotices();

    SiteCatalogue catalogue;
    catalogue.loadCatalogue(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (catalogue.siteUrlCount() < 0 || catalogue.siteUrlCount() > SiteUrlCapacity)
        std::abort();
    for (const QLatin1StringView key : BuiltInSiteKeys) {
        const QString address = catalogue.findSiteUrl(QString(key));
        if (!address.isEmpty() && !address.contains(key))
            std::abort();
    }
    return 0;
}
