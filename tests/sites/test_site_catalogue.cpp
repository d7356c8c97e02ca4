/*
 * Drives SiteCatalogue through its working order: built-in keys fill a list box, the stored
 * art.txt gives the numbered address table, and added links go behind both. Addresses are looked
 * up by text with findSiteUrl() and by list row with addressOfItem(), and the rows show where the
 * two differ. Some tests hand bytes straight to the loaders, others use files in the temporary
 * folder that init() makes the program folder. Notices land in m_notices through a sink, so a test
 * can tell a silent load from one that reported something.
 */
#include "sites/catalogue/site_catalogue.h"
#include "common/file_bytes.h"
#include "common/memory_list_box.h"
#include "platform/notices.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "sites/catalogue/catalogue_decoder.h"
#include "test_config.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

namespace {

// Keeps the order of BuiltInSiteKeys, so an index in this list is also the key's row in the list
// box.
QStringList builtInKeys()
{
    QStringList keys;
    for (const QLatin1StringView key : BuiltInSiteKeys)
        keys.append(key);
    return keys;
}

// art.txt as the build writes it: every line stored, each ended by CR LF.
QByteArray storedCatalogue(const QStringList &addresses)
{
    QByteArray bytes;
    for (const QString &address : addresses)
        bytes += encodeCatalogueLine(address.toUtf8(), CatalogueDepth) + "\r\n";
    return bytes;
}

// Entries are numbered from 1 up to and including siteUrlCount(), unlike the rows of the list box,
// which start at 0.
QStringList tableOf(const SiteCatalogue &catalogue)
{
    QStringList entries;
    for (int number = 1; number <= catalogue.siteUrlCount(); ++number)
        entries.append(catalogue.siteUrl(number));
    return entries;
}

} // namespace

class TestSiteCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void shippedCatalogueFitsTheKeys();
    void catalogueLines_data();
    void catalogueLines();
    void findSiteUrl_data();
    void findSiteUrl();
    void addressOfEachItem_data();
    void addressOfEachItem();
    void listAndTableAfterTwoAddLinks();
    void missingFilesLeaveTheKeys();
    void linesBeyondCapacityAreLeftOut_data();
    void linesBeyondCapacityAreLeftOut();
    void onlyWebAddressesOpen_data();
    void onlyWebAddressesOpen();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QStringList m_notices;
};

// Each test, and each row of a data-driven one, starts with an empty program folder and no
// notices, so a file written by one cannot be read by the next.
void TestSiteCatalogue::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    setProgramFolder(m_folder->path());
    m_notices.clear();
    Notices::setSink([this](const QString &message) { m_notices.append(message); });
}

// The sink holds a pointer to this object, so it is taken away again once the test is over.
void TestSiteCatalogue::cleanup()
{
    Notices::setSink({});
}

// Checks the real data the build wrote rather than made-up rows: the form and order of the keys,
// then the whole table against its plain source, then that the keys lead to ten different
// addresses.
void TestSiteCatalogue::shippedCatalogueFitsTheKeys()
{
    const QStringList keys = builtInKeys();
    QCOMPARE(keys.size(), 10);
    static const QRegularExpression keyForm(u"^[a-z0-9-]{4,20}$"_s);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QVERIFY2(keyForm.match(keys.at(i)).hasMatch(), qPrintable(keys.at(i)));
        // Strictly descending order also rules out a key that appears twice.
        if (i > 0)
            QVERIFY2(keys.at(i - 1) > keys.at(i), qPrintable(keys.at(i)));
    }

    // The art.txt that the build wrote, read by the program's own loader.
    setProgramFolder(QStringLiteral(SCRIVOLT_PROGRAM_DIR));
    // The program folder must already point at the build's output here, since loadCatalogue()
    // without bytes reads art.txt from that folder.
    SiteCatalogue catalogue;
    catalogue.loadCatalogue();
    QVERIFY(m_notices.isEmpty());

    QByteArray plain;
    QVERIFY(TextFile::readFile(QStringLiteral(SCRIVOLT_SOURCE_DIR "/data/site_catalogue.txt"),
                               &plain, nullptr));
    // Empty parts are skipped so that the line end at the close of the source file does not count
    // as one more address.
    const QStringList expected = QString::fromUtf8(plain).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(tableOf(catalogue), expected);

    // Each key leads to the address of its own site, and to a different one.
    QStringList found;
    for (const QString &key : keys) {
        const QString address = catalogue.findSiteUrl(key);
        QVERIFY2(QUrl(address).host().contains(key), qPrintable(key + u" -> "_s + address));
        found.append(address);
    }
    // Two keys that led to one address would leave fewer entries than there are keys.
    found.removeDuplicates();
    QCOMPARE(found.size(), keys.size());
}

// The rows settle what ends a line: CR LF counts as one end, and a lone CR or a lone LF counts as
// well. An end at the close of the file starts no further entry.
void TestSiteCatalogue::catalogueLines_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("entries");

    const QByteArray a = encodeCatalogueLine("http://a.example/", CatalogueDepth);
    const QByteArray b = encodeCatalogueLine("http://b.example/", CatalogueDepth);
    const QStringList ab{u"http://a.example/"_s, u"http://b.example/"_s};

    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("last line without CR LF") << a + "\r\n" + b << ab;
    QTest::newRow("final CR LF adds no line") << a + "\r\n" + b + "\r\n" << ab;
    // The empty line keeps its number: a is entry 1, the empty one entry 2 and b entry 3.
    QTest::newRow("two CR LF give an empty entry")
        << a + "\r\n\r\n" + b << QStringList{ab.at(0), QString(), ab.at(1)};
    QTest::newRow("lone CR ends a line") << a + "\r" + b + "\r" << ab;
    QTest::newRow("LF line ends") << a + "\n" + b + "\n" << ab;
}

void TestSiteCatalogue::catalogueLines()
{
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, entries);

    SiteCatalogue catalogue;
    // A table left over from an earlier load must not show through.
    catalogue.loadCatalogue(storedCatalogue(
        {u"http://old.example/1"_s, u"http://old.example/2"_s, u"http://old.example/3"_s}));
    // The earlier load left three entries; the row with the empty file must bring the count from 3
    // down to 0.
    catalogue.loadCatalogue(stored);
    QCOMPARE(tableOf(catalogue), entries);
}

// The rows pin the search rule: the first entry that contains the text, compared with letter case
// and without trimming, catalogue entries before added links.
void TestSiteCatalogue::findSiteUrl_data()
{
    QTest::addColumn<QStringList>("catalogue");
    QTest::addColumn<QByteArray>("addedLinks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");

    const QStringList sites{u"https://www.hubpages.com/a"_s, u"https://hubpages.com/b"_s,
                            u"https://goarticles.com/"_s};

    QTest::newRow("empty files, empty text")
        << QStringList{} << QByteArray() << QString() << QString();
    QTest::newRow("empty files, a key")
        << QStringList{} << QByteArray() << u"hubpages"_s << QString();
    QTest::newRow("key no entry contains") << sites << QByteArray() << u"isnare"_s << QString();
    QTest::newRow("two entries contain the key: the earlier")
        << sites << QByteArray() << u"hubpages"_s << u"https://www.hubpages.com/a"_s;
    QTest::newRow("letter case differs") << sites << QByteArray() << u"HubPages"_s << QString();
    QTest::newRow("no trimming") << sites << QByteArray() << u" hubpages"_s << QString();
    QTest::newRow("added link found as typed") << sites << QByteArray("www.example.org/x\r\n")
                                               << u"www.example.org/x"_s << u"www.example.org/x"_s;
    QTest::newRow("added link inside a catalogue address: the catalogue wins")
        << sites << QByteArray("goarticles.com\r\n") << u"goarticles.com"_s
        << u"https://goarticles.com/"_s;
    // The longer link contains the shorter one and stands before it, so even the exact text of the
    // second link finds the first. Looking up by row does not have this effect; see
    // addressOfEachItem_data().
    QTest::newRow("earlier added link wins")
        << sites << QByteArray("http://x.example/long\r\nhttp://x.example/\r\n")
        << u"http://x.example/"_s << u"http://x.example/long"_s;
    // An empty text is contained in any string, so an empty entry has to be passed over: entry 1
    // is empty and the answer is entry 2.
    QTest::newRow("empty text: first non-empty entry")
        << (QStringList{QString()} + sites) << QByteArray() << QString() << sites.at(0);
    // Neither the empty line nor the one with a single space becomes an entry, so the first
    // address found is the third line of the added links.
    QTest::newRow("empty added line is no entry")
        << QStringList{QString()} << QByteArray("\r\n \r\nhttp://y.example/\r\n") << QString()
        << u"http://y.example/"_s;
}

void TestSiteCatalogue::findSiteUrl()
{
    QFETCH(QStringList, catalogue);
    QFETCH(QByteArray, addedLinks);
    QFETCH(QString, text);
    QFETCH(QString, address);

    SiteCatalogue sites;
    MemoryListBox list;
    // The catalogue is loaded first because links are appended behind what the table already
    // holds, and the search goes by that order.
    sites.loadCatalogue(storedCatalogue(catalogue));
    sites.appendAddedLinks(list, addedLinks);
    QCOMPARE(sites.findSiteUrl(text), address);
}

// Rows count from 0: with ten built-in keys, rows 0 to 9 are keys and the first added link is row
// 10. The rows show that a key is searched for in the catalogue, while a link's row stands for
// that very link.
void TestSiteCatalogue::addressOfEachItem_data()
{
    QTest::addColumn<QStringList>("catalogue");
    QTest::addColumn<QByteArray>("addedLinks");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("address");

    const QStringList sites{u"https://www.hubpages.com/a"_s, u"https://hubpages.com/b"_s,
                            u"http://127.0.0.1:9701/register.html"_s};
    const int hubpages = int(builtInKeys().indexOf(u"hubpages"_s));
    const int firstLink = int(BuiltInSiteKeys.size());

    QTest::newRow("key: its first catalogue address")
        << sites << QByteArray() << hubpages << sites.at(0);
    // The link contains the word hubpages, yet a key is looked up among catalogue addresses alone,
    // so an empty catalogue gives no address.
    QTest::newRow("key without a catalogue address: none, though a link holds it")
        << QStringList{} << QByteArray("http://hubpages.example/\r\n") << hubpages << QString();
    // Searching by text would return the longer catalogue address that begins with this link; the
    // row must give the link as it was added.
    QTest::newRow("link that a catalogue address begins with: the link")
        << sites << QByteArray("http://127.0.0.1:9701/\r\n") << firstLink
        << u"http://127.0.0.1:9701/"_s;
    // Row 11 is the second link, and its own address comes back although the link in row 10
    // contains it.
    QTest::newRow("later of two links, the first holding the second")
        << sites << QByteArray("http://x.example/long\r\nhttp://x.example/\r\n") << firstLink + 1
        << u"http://x.example/"_s;
    // Five lines, of which the first, the second with its tab and the fourth are blank: y.example
    // takes row 10 and z.example row 11, with no line end needed after it.
    QTest::newRow("blank lines take no row")
        << sites << QByteArray("\r\n\t\r\nhttp://y.example/\n\nz.example") << firstLink + 1
        << u"z.example"_s;
    // One link fills row 10, so row 11 does not exist and gives an empty address.
    QTest::newRow("past the last row") << sites << QByteArray("a.example\r\n") << firstLink + 1
                                       << QString();
}

void TestSiteCatalogue::addressOfEachItem()
{
    QFETCH(QStringList, catalogue);
    QFETCH(QByteArray, addedLinks);
    QFETCH(int, row);
    QFETCH(QString, address);

    SiteCatalogue sites;
    MemoryListBox list;
    // The keys go in before the links, so that the links start at row BuiltInSiteKeys.size(), on
    // which the row numbers of the data rest.
    sites.fillSiteList(list);
    sites.loadCatalogue(storedCatalogue(catalogue));
    sites.appendAddedLinks(list, addedLinks);
    QCOMPARE(sites.addressOfItem(row), address);
    // A link's row shows its address itself. A key's row shows the key, so it is left out of this
    // comparison.
    if (!address.isEmpty() && row >= int(BuiltInSiteKeys.size()))
        QCOMPARE(list.itemText(row), address);
}

// Follows list and table through two additions with a rebuild after each, to show that links add
// up in the file and that a rebuild replaces the earlier content instead of doubling it.
void TestSiteCatalogue::listAndTableAfterTwoAddLinks()
{
    writeBytes(programFile(u"art.txt"_s),
               storedCatalogue({u"https://www.isnare.com/"_s, u"https://hubpages.com/"_s}));
    writeBytes(programFile(u"addedlinks.txt"_s), "http://first.example/\r\n");

    SiteCatalogue catalogue;
    MemoryListBox list;
    catalogue.fillSiteList(list);
    catalogue.loadCatalogue();
    catalogue.appendAddedLinks(list);

    // Two links in one text, parted by a bare LF and without a final line end, must still come
    // back as two entries behind the one already in the file.
    QVERIFY(writeAddedLinks(u"http://second.example/\nthird.example"_s, nullptr));
    catalogue.rebuildSiteList(list);
    // An empty line in the file is listed as no site.
    QVERIFY(writeAddedLinks(u""_s, nullptr));
    catalogue.rebuildSiteList(list);

    const QStringList added{u"http://first.example/"_s, u"http://second.example/"_s,
                            u"third.example"_s};
    QCOMPARE(list.items, builtInKeys() + added);
    // Two catalogue addresses and three links. A rebuild that kept the old table would count more.
    QCOMPARE(catalogue.siteUrlCount(), 2 + 3);
    QCOMPARE(tableOf(catalogue),
             QStringList({u"https://www.isnare.com/"_s, u"https://hubpages.com/"_s}) + added);
    QCOMPARE(catalogue.findSiteUrl(u"third.example"_s), u"third.example"_s);
    QVERIFY(m_notices.isEmpty());
}

void TestSiteCatalogue::missingFilesLeaveTheKeys()
{
    SiteCatalogue catalogue;
    MemoryListBox list;
    list.addItem(u"left over"_s);
    catalogue.rebuildSiteList(list);

    QCOMPARE(list.items, builtInKeys());
    QCOMPARE(catalogue.siteUrlCount(), 0);
    QCOMPARE(catalogue.findSiteUrl(u"hubpages"_s), QString());
    QCOMPARE(m_notices.size(), 2);
    QVERIFY2(m_notices.at(0).contains(u"art.txt"_s), qPrintable(m_notices.at(0)));
    QVERIFY2(m_notices.at(1).contains(u"addedlinks.txt"_s), qPrintable(m_notices.at(1)));
}

// The table holds 2000 entries, catalogue and added links together. With 1999 catalogue lines and
// 3 links, one link still fits and 2 are left out; with 2001 catalogue lines, 1 of them and both
// links are left out, which makes 3.
void TestSiteCatalogue::linesBeyondCapacityAreLeftOut_data()
{
    QTest::addColumn<int>("catalogueLines");
    QTest::addColumn<int>("addedLines");
    QTest::addColumn<int>("listedLinks");
    QTest::addColumn<int>("leftOut");

    QTest::newRow("exactly full") << 1998 << 2 << 2 << 0;
    QTest::newRow("one line too many") << 2000 << 1 << 0 << 1;
    QTest::newRow("added links overflow") << 1999 << 3 << 1 << 2;
    QTest::newRow("catalogue alone overflows") << 2001 << 2 << 0 << 3;
}

void TestSiteCatalogue::linesBeyondCapacityAreLeftOut()
{
    QFETCH(int, catalogueLines);
    QFETCH(int, addedLines);
    QFETCH(int, listedLinks);
    QFETCH(int, leftOut);
    // A notice put together wrongly shows up only as a warning.
    QTest::failOnWarning(QRegularExpression(u".*"_s));

    QStringList addresses;
    for (int i = 1; i <= catalogueLines; ++i)
        addresses.append(u"http://site%1.example/"_s.arg(i));
    QByteArray links;
    for (int i = 1; i <= addedLines; ++i)
        links += "http://added" + QByteArray::number(i) + ".example/\r\n";

    SiteCatalogue catalogue;
    MemoryListBox list;
    catalogue.fillSiteList(list);
    catalogue.loadCatalogue(storedCatalogue(addresses));
    catalogue.appendAddedLinks(list, links);

    QCOMPARE(catalogue.siteUrlCount(), qMin(catalogueLines + addedLines, SiteUrlCapacity));
    QCOMPARE(list.count(), 10 + listedLinks);
    // The first link that was left out must not be found. With one link listed, that is number 2;
    // where nothing was left out, the number belongs to no link at all.
    QCOMPARE(catalogue.findSiteUrl(u"http://added%1.example/"_s.arg(listedLinks + 1)), QString());
    if (leftOut == 0) {
        QVERIFY(m_notices.isEmpty());
    } else {
        // Catalogue and links share one notice: 2001 catalogue lines and 2 links report 3 lines
        // once, not 1 and 2 apart.
        QCOMPARE(m_notices.size(), 1);
        // A single line has its own wording. The space before the number keeps a count of 2 from
        // matching inside 12.
        const QString count = leftOut == 1 ? u"one line "_s : u" %1 lines "_s.arg(leftOut);
        QVERIFY2(m_notices.at(0).contains(count), qPrintable(m_notices.at(0)));
    }
}

// The column says whether siteAddressRefusal() lets the address through. Web addresses pass with
// or without their scheme; another scheme or a local path does not.
void TestSiteCatalogue::onlyWebAddressesOpen_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");

    QTest::newRow("http") << u"http://a.example/submit"_s << true;
    QTest::newRow("https") << u"https://a.example/"_s << true;
    QTest::newRow("scheme in capitals") << u"HTTPS://a.example/"_s << true;
    QTest::newRow("host without scheme") << u"a.example/submit"_s << true;
    // The colon here stands before a port and must not be read as the end of a scheme.
    QTest::newRow("host and port without scheme") << u"127.0.0.1:8080/added"_s << true;
    QTest::newRow("empty line") << QString() << true;
    QTest::newRow("no address at all") << QString(300, u'a') << true;
    QTest::newRow("javascript") << u"javascript:alert(document.cookie)"_s << false;
    // Neither the space in front nor the mixed letter case may hide the scheme.
    QTest::newRow("javascript in mixed case") << u" JavaScript:alert(1)"_s << false;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("local path") << u"/etc/passwd"_s << false;
    QTest::newRow("data") << u"data:text/html,<input name=password>"_s << false;
    QTest::newRow("view-source") << u"view-source:http://a.example/"_s << false;
    QTest::newRow("ftp") << u"ftp://a.example/"_s << false;
    QTest::newRow("about") << u"about:blank"_s << false;
}

void TestSiteCatalogue::onlyWebAddressesOpen()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);

    // An empty optional means the address may open; otherwise it holds the words for the user,
    // which must name the trimmed address.
    const std::optional<QString> refusal = siteAddressRefusal(address);
    QCOMPARE(!refusal, opens);
    if (refusal)
        QVERIFY2(refusal->contains(address.trimmed()), qPrintable(*refusal));

    // Add Links takes the line, or leaves it out, by the same test.
    const AddedLinks links = sortAddedLinks(u"http://kept.example/\r\n"_s + address);
    // A blank line is no site, and is neither taken nor refused.
    const bool blank = address.trimmed().isEmpty();
    QCOMPARE(links.taken, opens && !blank ? QStringList({u"http://kept.example/"_s, address})
                                          : QStringList{u"http://kept.example/"_s});
    // Refused lines come back as typed: the JavaScript row keeps its leading space here, while the
    // refusal text is only searched for the trimmed form.
    QCOMPARE(links.refused, opens ? QStringList() : QStringList{address});
}

// The test class is declared in this source file, so the moc output is included below it, once the
// class is known.
QTEST_GUILESS_MAIN(TestSiteCatalogue)
#include "test_site_catalogue.moc"
