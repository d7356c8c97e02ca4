// The frozen part of the form collection (tests/data/forms-frozen/) is
// labelled once and never changed after its score was seen: each page and
// its labels must match the hashes of labels.sha256, which
// scripts/frozen-labels.sh writes.

#include "test_config.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString ManifestName = u"labels.sha256"_s;

// Gives 64 hex characters for input of any length, empty included. differences cuts manifest lines
// at fixed offsets that rest on this length.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The line the manifest holds for one page: the hash of its labels, each
// ended by a line feed, in document order; the hash of its bytes; its path.
QByteArray manifestLine(const QString &folder, const QString &page)
{
    QFile file(folder + u'/' + page);
    // A page that cannot be read gives an empty line, which differs from every listed entry, so
    // differences reports the page instead of passing over it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    static const QRegularExpression label(u"data-expect=\"([^\"]*)\""_s);
    // The line feed keeps neighbouring labels apart: a and bc hash differently from ab and c. A
    // page without labels gets the hash of empty text.
    QByteArray labels;
    for (const QRegularExpressionMatch &match : label.globalMatch(QString::fromUtf8(bytes)))
        labels += match.captured(1).toUtf8() + '\n';
    // 64 characters, a space, 64 more and a space put the path at offset 130, where differences
    // reads it back.
    return sha256(labels) + ' ' + sha256(bytes) + ' ' + page.toUtf8();
}

// What differs between the pages of the folder and its manifest, one line
// each; empty when they agree.
QStringList differences(const QString &folder)
{
    QStringList pages;
    for (QDirIterator it(folder, {u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        // Paths are relative to the folder, as in the manifest. One without a slash, a page lying
        // directly in the folder, is left out of the check.
        const QString page = QDir(folder).relativeFilePath(it.next());
        if (page.contains(u'/'))
            pages.append(page);
    }
    pages.sort();

    QFile file(folder + u'/' + ManifestName);
    if (!file.open(QIODevice::ReadOnly))
        return {ManifestName + u" cannot be read"_s};
    QMap<QString, QByteArray> listed;
    QByteArray listedLines;
    QByteArray total;
    // Lines are trimmed before they are hashed, so line endings of either kind give the same
    // total. Blank lines and # comments stay outside it.
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith("manifest ")) {
            // Nine is the length of the prefix. This line cannot be part of the hash it carries;
            // without it total stays empty and the comparison below fails.
            total = line.mid(9);
            continue;
        }
        // If a path is listed twice, the later line wins in the map, but both go into listedLines
        // and so into the manifest's own hash.
        listed.insert(QString::fromUtf8(line.mid(130)), line);
        listedLines += line + '\n';
    }

    QStringList found;
    if (pages.isEmpty())
        found.append(u"no pages"_s);
    if (total != sha256(listedLines))
        found.append(u"the manifest's own hash does not match its lines"_s);
    for (const QString &page : pages) {
        const QByteArray now = manifestLine(folder, page);
        const auto entry = listed.constFind(page);
        // A changed label changes the bytes too, so both hashes differ. The label hash is compared
        // first to give the more telling message; the whole line then catches changes outside the
        // labels.
        if (entry == listed.constEnd())
            found.append(page + u" is not listed"_s);
        else if (entry->left(64) != now.left(64))
            found.append(page + u"'s labels changed"_s);
        else if (*entry != now)
            found.append(page + u" changed"_s);
    }
    for (auto entry = listed.constBegin(); entry != listed.constEnd(); ++entry) {
        if (!pages.contains(entry.key()))
            found.append(entry.key() + u" is listed but gone"_s);
    }
    return found;
}

bool copyFolder(const QString &from, const QString &to)
{
    for (QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target))
            return false;
    }
    return true;
}

// Replaces the first occurrence alone. Text that is not found gives false, so a test row whose
// text has left the page fails instead of testing nothing.
bool rewrite(const QString &path, const QByteArray &from, const QByteArray &to)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype at = bytes.indexOf(from);
    if (at < 0)
        return false;
    bytes.replace(at, from.size(), to);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

const QString FrozenFolder = QStringLiteral(SCRIVOLT_TEST_DATA_DIR "/forms-frozen");

} // namespace

class TestFrozenForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesMatchTheirHashes();
    void anyChangeIsCaught_data();
    void anyChangeIsCaught();
};

void TestFrozenForms::pagesMatchTheirHashes()
{
    const QStringList found = differences(FrozenFolder);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
}

// Each kind of change to a copy of the folder is reported, naming the page.
void TestFrozenForms::anyChangeIsCaught_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("reported");

    const QString page = u"federated/mastodon-sign-up-ja.html"_s;
    QTest::newRow("a label") << page << QByteArray("data-expect=\"none\"")
                             << QByteArray("data-expect=\"password\"")
                             << page + u"'s labels changed"_s;
    QTest::newRow("the markup only") << page << QByteArray("display: none;")
                                     << QByteArray("display: block;") << page + u" changed"_s;
    // The altered line also makes one page unlisted and another gone; the row asks only for the
    // message on the manifest's hash.
    QTest::newRow("a line of the manifest alone")
        << ManifestName << QByteArray(" federated/mastodon-sign-up-ja.html")
        << QByteArray(" federated/mastodon-sign-up-jp.html")
        << u"the manifest's own hash does not match its lines"_s;
    // No text to replace: the file is removed, or written anew.
    QTest::newRow("a page gone") << page << QByteArray() << QByteArray()
                                 << page + u" is listed but gone"_s;
    // The new page goes into a subfolder that the copy already has: QFile makes no folders, and a
    // page at the top would be skipped.
    QTest::newRow("a page added") << u"federated/new-page.html"_s << QByteArray()
                                  << QByteArray("<input data-expect=\"none\">")
                                  << u"federated/new-page.html is not listed"_s;
}

void TestFrozenForms::anyChangeIsCaught()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, reported);

    QTemporaryDir copy;
    QVERIFY(copy.isValid());
    QVERIFY(copyFolder(FrozenFolder, copy.path()));
    // An unchanged copy must agree with its manifest, or the report below could come from
    // something other than the change.
    QVERIFY(differences(copy.path()).isEmpty());
    const QString path = copy.path() + u'/' + file;
    if (!from.isEmpty()) {
        QVERIFY(rewrite(path, from, to));
    } else if (to.isEmpty()) {
        QVERIFY(QFile::remove(path));
    } else {
        QFile added(path);
        QVERIFY(added.open(QIODevice::WriteOnly) && added.write(to) == to.size());
    }
    QVERIFY2(differences(copy.path()).contains(reported),
             qPrintable(differences(copy.path()).join(u"; "_s)));
}

QTEST_GUILESS_MAIN(TestFrozenForms)
#include "test_frozen_forms.moc"
