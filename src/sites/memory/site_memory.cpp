#include "sites/memory/site_memory.h"

#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "profiles/article_profile.h"
#include "profiles/password_protection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QUrl>

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SiteMemory", text);
}

constexpr QByteArrayView FirstLine = "Scrivolt site memory, version 2";
// A file of the first version has no page column, and names each site by
// its host alone.
constexpr QByteArrayView FirstVersionLine = "Scrivolt site memory, version 1";
constexpr QByteArrayView Explanation =
    "# What you corrected on each site, learned from the forms you sent there. One line\r\n"
    "# per box, its columns parted by tabs: the site (its scheme, host and port; a host\r\n"
    "# alone holds for https only), the page it was learned on, the path of the form's\r\n"
    "# address (none for the site's log-in, which every form of the site gets), the box,\r\n"
    "# its label, what it takes (a field of the profile in use, nothing, or a text,\r\n"
    "# password or choice of your own), whose value it is and the value. A password is\r\n"
    "# sealed as in the profiles. Scrivolt rewrites this file whole.\r\n";
constexpr qsizetype Columns = 9;
constexpr int UsernameField = fieldNumber(ProfileField::Username);
constexpr int PasswordField = fieldNumber(ProfileField::Password);

// The profile fields by their names in the file, which never change with
// the language of the window.
constexpr std::array<QStringView, ProfileFieldCount> FieldNames = {
    u"Title",     u"Summary",       u"Article",       u"Key Words", u"First Name",
    u"Last Name", u"Full Name",     u"Website URL",   u"Email",     u"Website Title",
    u"Company",   u"Address Line1", u"Address Line2", u"City",      u"State",
    u"Zip Code",  u"Country",       u"Bio Box",       u"Username",  u"Password",
};

constexpr std::array<std::pair<LearnedBox::Takes, QStringView>, 5> TakesNames = {{
    {LearnedBox::Takes::Field, u"field"},
    {LearnedBox::Takes::Empty, u"empty"},
    {LearnedBox::Takes::Text, u"text"},
    {LearnedBox::Takes::Password, u"password"},
    {LearnedBox::Takes::Choice, u"choice"},
}};

// A cell holds any text: a backslash, a tab and the line ends are written as
// escapes, so that every box stays one line.
QString escaped(const QString &text)
{
    QString cell;
    cell.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            cell += u"\\\\"_s;
            break;
        case u'\t':
            cell += u"\\t"_s;
            break;
        case u'\r':
            cell += u"\\r"_s;
            break;
        case u'\n':
            cell += u"\\n"_s;
            break;
        default:
            cell += c;
        }
    }
    return cell;
}

std::optional<QString> unescaped(QStringView cell)
{
    QString text;
    text.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] != u'\\') {
            text += cell[i];
            continue;
        }
        if (++i == cell.size())
            return std::nullopt;
        switch (cell[i].unicode()) {
        case u'\\':
            text += u'\\';
            break;
        case u't':
            text += u'\t';
            break;
        case u'r':
            text += u'\r';
            break;
        case u'n':
            text += u'\n';
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

// The origin key of a page: see SiteMemory::siteOf().
QString originKey(const QUrl &page)
{
    const QString scheme = page.scheme().toLower();
    if (scheme != u"http"_s && scheme != u"https"_s)
        return {};
    QString host = page.host().toLower();
    if (host.startsWith(u"www."_s))
        host.remove(0, 4);
    if (host.isEmpty())
        return {};
    QString key = scheme + u"://"_s;
    key += host.contains(u':') ? u'[' + host + u']' : host;
    const int port = page.port();
    if (port >= 0 && port != (scheme == u"https"_s ? 443 : 80))
        key += u':' + QString::number(port);
    return key;
}

bool isHostAlone(const QString &site)
{
    return !site.contains(u"://"_s);
}

// Whether a line's site is an origin as siteOf() writes it.
bool isOriginKey(const QString &site)
{
    const QUrl url(site, QUrl::StrictMode);
    return url.isValid() && url.path().isEmpty() && !url.hasQuery() && !url.hasFragment() &&
           url.userInfo().isEmpty() && originKey(url) == site;
}

// The site a host-alone line of an earlier version holds for.
QString originOfHost(const QString &host)
{
    return u"https://"_s + (host.contains(u':') ? u'[' + host + u']' : host);
}

std::optional<LearnedBox> boxOfLine(const QString &line, bool firstVersion)
{
    const QStringList cells = line.split(u'\t');
    if (cells.size() != (firstVersion ? Columns - 1 : Columns))
        return std::nullopt;
    QStringList texts;
    for (const QString &cell : cells) {
        std::optional<QString> text = unescaped(cell);
        if (!text)
            return std::nullopt;
        texts.append(*text);
    }
    // The first version had no page column.
    if (firstVersion)
        texts.insert(1, QString());
    LearnedBox box;
    box.site = texts[0];
    // A site is an origin; a host alone is one of the first version, kept
    // as it was.
    const bool knownSite =
        isHostAlone(box.site) ? !box.site.isEmpty() : !firstVersion && isOriginKey(box.site);
    if (!knownSite)
        return std::nullopt;
    box.page = texts[1];
    texts.remove(1);
    box.form = texts[1];
    box.control = texts[2];
    box.label = texts[3];
    const auto takes = std::find_if(TakesNames.begin(), TakesNames.end(),
                                    [&](const auto &named) { return named.second == texts[4]; });
    if (takes == TakesNames.end() || box.site.isEmpty() || box.control.isEmpty())
        return std::nullopt;
    box.takes = takes->first;
    box.author = texts[5];
    switch (box.takes) {
    case LearnedBox::Takes::Field:
        box.field = SiteMemory::fieldNamed(texts[6]);
        if (box.field == 0 || !box.author.isEmpty() || !texts[7].isEmpty())
            return std::nullopt;
        break;
    case LearnedBox::Takes::Empty:
        if (!box.author.isEmpty() || !texts[6].isEmpty() || !texts[7].isEmpty())
            return std::nullopt;
        break;
    case LearnedBox::Takes::Password:
        // A password in the clear is no line of this file.
        if (!PasswordProtection::isSealed(texts[6]))
            return std::nullopt;
        [[fallthrough]];
    case LearnedBox::Takes::Text:
    case LearnedBox::Takes::Choice:
        if (box.author.isEmpty() || (box.takes != LearnedBox::Takes::Choice && !texts[7].isEmpty()))
            return std::nullopt;
        box.value = texts[6];
        box.shown = texts[7];
        break;
    }
    return box;
}

QString lineOf(const LearnedBox &box)
{
    QStringView takes;
    for (const auto &[kind, name] : TakesNames) {
        if (kind == box.takes)
            takes = name;
    }
    const QString value =
        box.takes == LearnedBox::Takes::Field ? SiteMemory::fieldName(box.field) : box.value;
    return QStringList{escaped(box.site),    escaped(box.page),  escaped(box.form),
                       escaped(box.control), escaped(box.label), takes.toString(),
                       escaped(box.author),  escaped(value),     escaped(box.shown)}
        .join(u'\t');
}

bool holdsTheSameAs(const LearnedBox &kept, const LearnedBox &lesson, const QString &author)
{
    if (!kept.sameBox(lesson))
        return false;
    if (lesson.isKeptValue())
        return kept.isKeptValue() && kept.author == lesson.author;
    return !kept.isKeptValue() || kept.author == author;
}

// What one box takes for the author: their own value first, then what
// holds for every profile.
const LearnedBox *lessonOf(const SiteRules::Box &box, const QString &author)
{
    const LearnedBox *forEveryone = nullptr;
    for (const LearnedBox &lesson : box.lessons) {
        if (lesson.isKeptValue()) {
            if (!author.isEmpty() && lesson.author == author)
                return &lesson;
        } else if (!forEveryone) {
            forEveryone = &lesson;
        }
    }
    return forEveryone;
}

} // namespace

bool LearnedBox::sameBox(const LearnedBox &other) const
{
    if (form != other.form || control != other.control)
        return false;
    if (site == other.site)
        return true;
    const auto origin = [](const QString &site) {
        return isHostAlone(site) ? originOfHost(site) : site;
    };
    return origin(site) == origin(other.site);
}

const LearnedBox *SiteRules::lessonFor(qsizetype box, const QString &author) const
{
    if (box < 0 || box >= boxes.size())
        return nullptr;
    return lessonOf(boxes.at(box), author);
}

const LearnedBox *SiteRules::logInFor(int field, const QString &author) const
{
    const QString control = SiteMemory::logInControl(field);
    if (control.isEmpty())
        return nullptr;
    for (const Box &box : logIn) {
        if (box.control == control)
            return lessonOf(box, author);
    }
    return nullptr;
}

namespace SiteMemory {

QString defaultPath()
{
    return programFile(FileName);
}

QString siteOf(const QUrl &page)
{
    const QString key = originKey(page);
    // A key the file could not read back names no site at all.
    return key.isEmpty() || !isOriginKey(key) ? QString() : key;
}

bool holdsOn(const QString &lessonSite, const QString &pageSite)
{
    if (pageSite.isEmpty())
        return false;
    if (lessonSite == pageSite)
        return true;
    return isHostAlone(lessonSite) && originOfHost(lessonSite) == pageSite;
}

QString pageOf(const QUrl &page)
{
    const QString path = page.path();
    return path.isEmpty() ? u"/"_s : path;
}

QString logInControl(int field)
{
    if (field == UsernameField)
        return u"login=Username"_s;
    if (field == PasswordField)
        return u"login=Password"_s;
    return {};
}

int logInField(const LearnedBox &box)
{
    if (!box.form.isEmpty())
        return 0;
    for (const int field : {UsernameField, PasswordField}) {
        if (box.control == logInControl(field))
            return field;
    }
    return 0;
}

QString authorOf(const ArticleProfile &profile)
{
    const QString email = profile.email.trimmed().toLower();
    return email.isEmpty() ? profile.username.trimmed() : email;
}

QString fieldName(int field)
{
    if (field < 1 || field > ProfileFieldCount)
        return {};
    return FieldNames[std::size_t(field - 1)].toString();
}

int fieldNamed(QStringView name)
{
    for (std::size_t i = 0; i < FieldNames.size(); ++i) {
        if (FieldNames[i] == name)
            return int(i) + 1;
    }
    return 0;
}

QByteArray format(const QList<LearnedBox> &boxes)
{
    QByteArray bytes = FirstLine.toByteArray() + TextFile::LineEnd.toByteArray();
    bytes += Explanation;
    for (const LearnedBox &box : boxes)
        bytes += lineOf(box).toUtf8() + TextFile::LineEnd.toByteArray();
    return bytes;
}

bool parse(QByteArrayView bytes, QList<LearnedBox> *boxes, QString *error)
{
    boxes->clear();
    // An empty file holds nothing yet.
    if (bytes.isEmpty())
        return true;
    const QList<QByteArray> lines = TextFile::splitLines(bytes, TextFile::LoneLineFeed::EndsLine);
    const bool firstVersion = !lines.isEmpty() && lines.first() == FirstVersionLine;
    if (lines.isEmpty() || (lines.first() != FirstLine && !firstVersion)) {
        if (error)
            *error = tr("%1 is not Scrivolt's site memory; it is kept as it is and nothing is "
                        "learned or used from it.")
                         .arg(FileName);
        return false;
    }
    for (qsizetype number = 1; number < lines.size(); ++number) {
        const QByteArray &line = lines.at(number);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QString text = QString::fromUtf8(line);
        std::optional<LearnedBox> box =
            text.toUtf8() == line ? boxOfLine(text, firstVersion) : std::optional<LearnedBox>();
        if (!box) {
            if (error)
                *error = tr("Line %1 of %2 does not read; the file is kept as it is and nothing "
                            "is learned or used from it until it is mended or removed.")
                             .arg(number + 1)
                             .arg(FileName);
            boxes->clear();
            return false;
        }
        boxes->append(std::move(*box));
    }
    return true;
}

namespace {

bool readFromDisk(const QString &path, QList<LearnedBox> *boxes, QString *error)
{
    boxes->clear();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    QByteArray bytes;
    QString why;
    if (!TextFile::readFile(path, &bytes, &why)) {
        if (error)
            *error = tr("%1 could not be read: %2").arg(FileName, why);
        return false;
    }
    return parse(bytes, boxes, error);
}

// The file's identity and last change, as the file system keeps them: a
// file replaced whole is another file, one written in place has another
// modification time or size.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp &other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                     status.st_ctim};
}

// A file system notes the time of a change only to a few milliseconds, so
// a file changed within that span of the read may change again with the
// same stamp. Only what was read of a file that has kept still for longer
// is kept.
constexpr time_t SettledSeconds = 2;

bool hasSettled(const FileStamp &stamp)
{
    const time_t now = std::time(nullptr);
    return stamp.modified.tv_sec + SettledSeconds < now &&
           stamp.changed.tv_sec + SettledSeconds < now;
}

// What the latest read of each file gave, while the file stays as it was:
// the memory is read on every page load, and changes seldom.
struct KeptRead
{
    FileStamp stamp;
    QList<LearnedBox> boxes;
};

QMutex keptReadsLock;
QHash<QString, KeptRead> keptReads;

void forgetKeptRead(const QString &path)
{
    const QMutexLocker locker(&keptReadsLock);
    keptReads.remove(path);
}

} // namespace

bool read(const QString &path, QList<LearnedBox> *boxes, QString *error)
{
    const std::optional<FileStamp> before = stampOf(path);
    if (before) {
        const QMutexLocker locker(&keptReadsLock);
        const auto kept = keptReads.constFind(path);
        if (kept != keptReads.cend() && kept->stamp == *before) {
            *boxes = kept->boxes;
            return true;
        }
    }
    if (!readFromDisk(path, boxes, error))
        return false;
    // Kept only when nothing changed the file while it was read.
    if (before && hasSettled(*before) && stampOf(path) == before) {
        const QMutexLocker locker(&keptReadsLock);
        keptReads.insert(path, {*before, *boxes});
    } else {
        forgetKeptRead(path);
    }
    return true;
}

bool write(QIODevice *device, const QList<LearnedBox> &boxes, QString *error)
{
    return TextFile::writeWhole(device, format(boxes), error);
}

bool update(const QString &path, const std::function<void(QList<LearnedBox> &)> &change,
            QString *error)
{
    // The file is replaced whole, so the lock is a file of its own beside it:
    // one on the file itself would stay with the old file.
    QLockFile lock(path + u".lock"_s);
    // A copy holds it only while it reads and writes this small file, a few
    // milliseconds: a lock is taken as left behind when the copy that took
    // it has ended, and also when it is older than any write takes, for a
    // copy killed between making the lock file and writing who holds it
    // leaves one that names nobody.
    lock.setStaleLockTime(10 * 1000);
    if (!lock.tryLock(30 * 1000)) {
        if (error)
            *error = lock.error() == QLockFile::LockFailedError
                         ? tr("Another copy of Scrivolt is writing %1; try again.").arg(FileName)
                         : tr("%1 could not be locked for writing.").arg(FileName);
        return false;
    }
    QList<LearnedBox> boxes;
    if (!readFromDisk(path, &boxes, error))
        return false;
    const QList<LearnedBox> before = boxes;
    change(boxes);
    if (boxes == before)
        return true;

    // Site user names and sealed passwords are for the author's eyes alone.
    QString why;
    forgetKeptRead(path);
    if (TextFile::saveWhole(
            path,
            [&boxes](QIODevice *device, QString *reason) { return write(device, boxes, reason); },
            &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    if (error)
        *error = tr("%1 could not be written: %2").arg(FileName, why);
    return false;
}

void learn(QList<LearnedBox> &boxes, const LearnedBox &lesson, const QString &author)
{
    qsizetype place = -1;
    for (qsizetype i = boxes.size() - 1; i >= 0; --i) {
        if (holdsTheSameAs(boxes.at(i), lesson, author)) {
            boxes.removeAt(i);
            place = i;
        }
    }
    if (place < 0)
        boxes.append(lesson);
    else
        boxes.insert(place, lesson);
}

SiteRules rulesFor(const QList<LearnedBox> &boxes, const QString &site)
{
    SiteRules rules;
    for (const LearnedBox &lesson : boxes) {
        if (!holdsOn(lesson.site, site))
            continue;
        QList<SiteRules::Box> &into = logInField(lesson) ? rules.logIn : rules.boxes;
        auto known = std::find_if(into.begin(), into.end(), [&](const auto &box) {
            return box.form == lesson.form && box.control == lesson.control;
        });
        if (known == into.end()) {
            into.append({lesson.form, lesson.control, {}});
            known = into.end() - 1;
        }
        // A line of the page's own origin goes before a host-alone line of
        // an earlier version, which it replaces once it is learned anew.
        if (lesson.site == site)
            known->lessons.prepend(lesson);
        else
            known->lessons.append(lesson);
    }
    return rules;
}

QStringList unfinishedSaves(const QString &path)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    return TextFile::unfinishedReplacements(
        file.path(), name, [name](const QString &target, QByteArrayView bytes) {
            QList<LearnedBox> boxes;
            return target == name && parse(bytes, &boxes, nullptr) && format(boxes) == bytes;
        });
}

} // namespace SiteMemory

} // namespace Scrivolt
