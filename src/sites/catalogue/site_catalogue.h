#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace Scrivolt {

class ListBox;

// The depth with which every line of art.txt is stored. The build encodes
// the catalogue with this same value, so the two always belong together.
inline constexpr int CatalogueDepth = 7;

// The number of addresses SiteUrlTable holds: catalogue lines and added
// links together.
inline constexpr int SiteUrlCapacity = 2000;

// The site list's built-in items: fragments of the host names of article
// directories, in strictly descending order. Each one is also the text by
// which its site's catalogue address is found.
inline constexpr std::array<QLatin1StringView, 10> BuiltInSiteKeys{
    QLatin1StringView("sooperarticles"), QLatin1StringView("selfgrowth"),
    QLatin1StringView("isnare"),         QLatin1StringView("ideamarketers"),
    QLatin1StringView("hubpages"),       QLatin1StringView("goarticles"),
    QLatin1StringView("ezinearticles"),  QLatin1StringView("articlesbase"),
    QLatin1StringView("articlecity"),    QLatin1StringView("amazines"),
};

// The site list and the addresses behind its items. The list shows the
// built-in keys followed by the user's added links; SiteUrlTable holds the
// decoded lines of art.txt followed by the added links. A key opens the
// first catalogue address that contains it, an added link its own line.
//
// Problems that leave the list short (an unreadable file, lines beyond the
// table's capacity) never stop the program; they are posted as notices.
class SiteCatalogue
{
public:
    // SiteUrlCount: entries 1 to this number of SiteUrlTable are valid.
    int siteUrlCount() const { return m_siteUrlCount; }
    // Entry number (1 to siteUrlCount()) of SiteUrlTable; empty outside.
    QString siteUrl(int number) const;

    // Appends the built-in keys to the list; the table stays as it is.
    void fillSiteList(ListBox &list) const;

    // Decodes art.txt of the program folder into entries 1 to N and makes N
    // the count. An unreadable file counts as an empty one.
    void loadCatalogue();
    void loadCatalogue(QByteArrayView fileBytes);

    // Appends each line of addedlinks.txt, as it stands, to the list and to
    // the table; a blank line is no site and goes into neither. Lines beyond
    // the table's capacity are left out of both, and the user is told once
    // how many, counting those of the last catalogue load as well.
    void appendAddedLinks(ListBox &list);
    void appendAddedLinks(ListBox &list, QByteArrayView fileBytes);

    // Clears the list and fills list and table afresh from the built-in
    // keys, art.txt and addedlinks.txt as they are now.
    void rebuildSiteList(ListBox &list);

    // The first valid entry that contains text, comparing exactly; an empty
    // entry never matches. Empty when nothing matches.
    QString findSiteUrl(QStringView text) const;

    // The address the list's row opens, for a list the catalogue filled: a
    // built-in key's is the first catalogue address that contains the key,
    // an added link's is the link as it stands. Empty when there is none.
    QString addressOfItem(int row) const;

private:
    // The first of the table's first `entries` entries that holds the text.
    QString firstEntryContaining(QStringView text, int entries) const;
    void store(int number, const QString &address);
    void reportLeftOut();

    QList<QString> m_siteUrlTable; // SiteUrlTable, entry k at index k - 1
    int m_siteUrlCount = 0;        // SiteUrlCount
    int m_catalogueCount = 0;      // of the entries, those from art.txt
    int m_leftOut = 0;             // lines that found no room since the last catalogue load
};

// The one site catalogue of the running program.
SiteCatalogue &siteCatalogue();

// Why the site list does not open an address, in words for the user, or
// nothing when it does. It opens web pages alone, http and https; an address
// without a scheme is taken as the browser takes it (a host name becomes an
// http address, a path a local file). A javascript: address would run in the
// page on show, with that site's cookies; file: shows local files; data: and
// the like make pages of their own that the filler would fill from the
// profile. An empty address, or one that is no address at all, opens a
// blank page.
std::optional<QString> siteAddressRefusal(QStringView address);

// The lines of a text typed into Add Links, parted into those the site list
// opens and those it would refuse (see siteAddressRefusal).
struct AddedLinks
{
    QStringList taken;
    QStringList refused;
};
// Blank lines are neither: they are no site, and are left out.
AddedLinks sortAddedLinks(QStringView text);

// The bytes that one confirmation of Add Links appends to addedlinks.txt:
// the text with its lines ended by CR LF in the system code page, then one
// more CR LF. Lines may be separated by LF or CR LF.
QByteArray addedLinksBytes(QStringView text);

// Adds the text's lines after the last line of addedlinks.txt of the program
// folder, creating the file when it is missing. On failure, or a crash
// part-way, the file stays as it was; error says why.
bool writeAddedLinks(QStringView text, QString *error);

// What Add Links does with the typed text: adds the lines the site list
// opens (see writeAddedLinks) and names the others in `refused`. Nothing is
// written when no line is taken.
bool addTypedLinks(QStringView text, QStringList *refused, QString *error);

} // namespace Scrivolt
