// Feeds arbitrary bytes to the reader of addedlinks.txt and checks that the
// site list and the address table stay in step.
#include "app/site_catalogue.h"
#include "platform/list_box.h"
#include "platform/notices.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
class PlainList final : public Scrivolt::ListBox
{
public:
    int count() const override { return int(items.size()); }
    QString itemText(int index) const override { return items.value(index); }
    void addItem(const QString &text) override { items.append(text); }
    void removeItem(int index) override { items.removeAt(index); }
    void clear() override { items.clear(); }
    int selectedIndex() const override { return selected; }
    void setSelectedIndex(int index) override { selected = index; }

    QStringList items;
    int selected = -1;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace Scrivolt;
    static const bool quiet = [] {
        Notices::setSink([](const QString &) {});
        return true;
    }();
    (void)quiet;

    SiteCatalogue catalogue;
    PlainList list;
    catalogue.FillSiteList(list);
    catalogue.AppendAddedLinks(list, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));

    const int links = list.count() - int(BuiltInSiteKeys.size());
    if (links != catalogue.siteUrlCount() || links > SiteUrlCapacity)
        std::abort();
    for (int i = 0; i < links; ++i) {
        if (catalogue.siteUrl(i + 1) != list.items.at(int(BuiltInSiteKeys.size()) + i))
            std::abort();
    }
    return 0;
}
