#include "sites/catalogue/site_catalogue.h"

#include "platform/list_box.h"
#include "platform/notices.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "sites/catalogue/catalogue_decoder.h"

#include <QCoreApplication>
#include <QUrl>

namespace Scrivolt {

namespace {

const QString CatalogueFileName = QStringLiteral("art.txt");
const QString AddedLinksFileName = QStringLiteral("addedlinks.txt");

QString tr(const char *text)
{
    return QCoreApplication::translate("SiteCatalogue", text);
}

// The site files are written with CR LF, but a user may edit addedlinks.txt
// with an editor that ends lines with LF alone; no address holds a line
// break, so a LF on its own ends a line here too.
QList<QByteArray> siteFileLines(QByteArrayView fileBytes)
{
    return TextFile::splitLines(fileBytes, TextFile::LoneLineFeed::EndsLine);
}

} // namespace

QString SiteCatalogue::siteUrl(int number) const
{
    if (number < 1 || number > m_siteUrlCount)
        return {};
    return m_siteUrlTable.at(number - 1);
}

void SiteCatalogue::store(int number, const QString &address)
{
    if (m_siteUrlTable.size() < number)
        m_siteUrlTable.resize(number);
    m_siteUrlTable[number - 1] = address;
}

void SiteCatalogue::fillSiteList(ListBox &list) const
{
    for (const QLatin1StringView key : BuiltInSiteKeys)
        list.addItem(key);
}

void SiteCatalogue::loadCatalogue()
{
    QByteArray bytes;
    QString error;
    if (!TextFile::readFile(programFile(CatalogueFileName), &bytes, &error)) {
        Notices::post(
            tr("The site catalogue art.txt could not be read (%1); the sites have no addresses.")
                .arg(error));
        bytes.clear();
    }
    loadCatalogue(bytes);
}

void SiteCatalogue::loadCatalogue(QByteArrayView fileBytes)
{
    const CatalogueLineDecoder decoder;
    int stored = 0;
    m_leftOut = 0;
    const QList<QByteArray> lines = siteFileLines(fileBytes);
    for (const QByteArray &line : lines) {
        if (stored == SiteUrlCapacity) {
            ++m_leftOut;
            continue;
        }
        int depth = CatalogueDepth;
        store(++stored, TextFile::fromSystemCodePage(decoder.decode(line, depth)));
    }
    // The count changes only once the whole file has been read.
    m_siteUrlCount = stored;
    m_catalogueCount = stored;
}

void SiteCatalogue::appendAddedLinks(ListBox &list)
{
    QByteArray bytes;
    QString error;
    if (!TextFile::readFile(programFile(AddedLinksFileName), &bytes, &error)) {
        Notices::post(
            tr("Your links in addedlinks.txt could not be read (%1); they are not listed.")
                .arg(error));
        bytes.clear();
    }
    appendAddedLinks(list, bytes);
}

void SiteCatalogue::appendAddedLinks(ListBox &list, QByteArrayView fileBytes)
{
    const QList<QByteArray> lines = siteFileLines(fileBytes);
    for (const QByteArray &line : lines) {
        // A stray empty line, as an editor leaves at the end, is no site.
        if (line.trimmed().isEmpty())
            continue;
        if (m_siteUrlCount == SiteUrlCapacity) {
            ++m_leftOut;
            continue;
        }
        const QString link = TextFile::fromSystemCodePage(line);
        list.addItem(link);
        store(++m_siteUrlCount, link);
    }
    reportLeftOut();
}

void SiteCatalogue::reportLeftOut()
{
    if (m_leftOut == 0)
        return;
    const QString message =
        m_leftOut == 1 ? tr("Scrivolt holds at most %1 site addresses: one line of art.txt "
                            "and addedlinks.txt was left out.")
                             .arg(SiteUrlCapacity)
                       : tr("Scrivolt holds at most %1 site addresses: %2 lines of art.txt "
                            "and addedlinks.txt were left out.")
                             .arg(SiteUrlCapacity)
                             .arg(m_leftOut);
    Notices::post(message);
    m_leftOut = 0;
}

void SiteCatalogue::rebuildSiteList(ListBox &list)
{
    list.clear();
    fillSiteList(list);
    loadCatalogue();
    appendAddedLinks(list);
}

QString SiteCatalogue::findSiteUrl(QStringView text) const
{
    return firstEntryContaining(text, m_siteUrlCount);
}

QString SiteCatalogue::firstEntryContaining(QStringView text, int entries) const
{
    for (int i = 0; i < entries; ++i) {
        const QString &entry = m_siteUrlTable.at(i);
        if (!entry.isEmpty() && entry.contains(text))
            return entry;
    }
    return {};
}

QString SiteCatalogue::addressOfItem(int row) const
{
    const int keys = int(BuiltInSiteKeys.size());
    if (row < 0)
        return {};
    if (row < keys) {
        // A key is looked for among the catalogue's lines alone.
        const QString key = QLatin1StringView(BuiltInSiteKeys[std::size_t(row)]);
        return firstEntryContaining(key, std::min(m_catalogueCount, m_siteUrlCount));
    }
    return siteUrl(m_catalogueCount + 1 + row - keys);
}

SiteCatalogue &siteCatalogue()
{
    static SiteCatalogue catalogue;
    return catalogue;
}

std::optional<QString> siteAddressRefusal(QStringView address)
{
    if (address.trimmed().isEmpty())
        return std::nullopt;
    // The same reading of the address as the browser's navigation, so that
    // what is checked here is what would be opened.
    // One that is no address at all opens a blank page there.
    const QUrl url = QUrl::fromUserInput(address.toString());
    const QString scheme = url.scheme();
    if (!url.isValid() || scheme == QLatin1StringView("http") ||
        scheme == QLatin1StringView("https"))
        return std::nullopt;
    // A line may be of any length; the notice quotes its start.
    constexpr qsizetype Quoted = 80;
    const QString quoted = address.size() > Quoted
                               ? address.first(Quoted).toString() + QChar(0x2026)
                               : address.toString();
    return tr("\"%1\" is not opened: the site list opens web addresses alone, "
              "starting with http:// or https://.")
        .arg(quoted);
}

AddedLinks sortAddedLinks(QStringView text)
{
    QString lines = text.toString();
    lines.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    AddedLinks links;
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        if (siteAddressRefusal(line))
            links.refused.append(line);
        else
            links.taken.append(line);
    }
    return links;
}

QByteArray addedLinksBytes(QStringView text)
{
    QString lines = text.toString();
    lines.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    lines.replace(QLatin1Char('\n'), QLatin1StringView("\r\n"));
    lines += QLatin1StringView("\r\n");
    return TextFile::toSystemCodePage(lines);
}

bool writeAddedLinks(QStringView text, QString *error)
{
    return TextFile::appendLines(programFile(AddedLinksFileName), addedLinksBytes(text), error);
}

bool addTypedLinks(QStringView text, QStringList *refused, QString *error)
{
    const AddedLinks links = sortAddedLinks(text);
    if (refused)
        *refused = links.refused;
    if (links.taken.isEmpty())
        return true;
    return writeAddedLinks(links.taken.join(QLatin1Char('\n')), error);
}

} // namespace Scrivolt
