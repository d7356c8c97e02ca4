// Feeds arbitrary bytes to the reader of addedlinks.txt and checks that the
// site list and the address table stay in step.
#include "sites/catalogue/site_catalogue.h"
#include "quiet_notices.h"

#include "common/memory_list_box.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace Scrivolt;
    dropNotices();

    SiteCatalogue catalogue;
    MemoryListBox list;
    catalogue.fillSiteList(list);
    catalogue.appendAddedLinks(list, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));

    const int links = list.count() - int(BuiltInSiteKeys.size());
    if (links != catalogue.siteUrlCount() || links > SiteUrlCapacity)
        std::abort();
    for (int i = 0; i < links; ++i) {
        if (catalogue.siteUrl(i + 1) != list.items.at(int(BuiltInSiteKeys.size()) + i))
            std::abort();
    }
    return 0;
}
