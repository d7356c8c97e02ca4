#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class QUrl;

namespace Scrivolt {

struct ArticleProfile;

// One box of one site as the author taught it on a form they sent. A box is
// known again by what stays when the site serves the page anew: the path of
// its form's address and its name, or its id, or, for a box with neither,
// its label and its place among such boxes of its form. The site's log-in
// (its user name and password) holds for every form of the site: such a
// line has no form, and "login=Username" or "login=Password" for its box.
struct LearnedBox
{
    enum class Takes
    {
        Field,    // a field of the profile in use
        Empty,    // nothing: the box stays as the page has it
        Text,     // a text of the author's own for this site
        Password, // a password of the author's own for this site, sealed
        Choice,   // an option of a drop-down list, by its value
    };

    // The origin of the page it was learned on: "https://host", with
    // ":port" where the port is not the scheme's own, "www." left out (see
    // SiteMemory::siteOf()). A line of an earlier version names the host
    // alone; it holds for that host over https on the default port only.
    QString site;
    QString page;    // the path of the page it was learned on; empty where not noted
    QString form;    // the path of the form's address; empty for the site's log-in
    QString control; // "name=…", "id=…" or "label=… #place"
    QString label;   // what the page calls the box, for the author's eyes
    Takes takes = Takes::Field;
    int field = 0; // Field: the profile field, 1 to 20
    // Text, Password and Choice hold a value of one author's own (the
    // profile's e-mail address, or its user name where it has none); the
    // other kinds hold for every profile.
    QString author;
    QString value; // Text: the text; Password: its sealed form; Choice: the option's value
    QString shown; // Choice: the option's text

    bool isKeptValue() const { return takes >= Takes::Text; }
    // The same box of the same site; a host-alone line stands for its https
    // origin on the default port.
    bool sameBox(const LearnedBox &other) const;

    friend bool operator==(const LearnedBox &, const LearnedBox &) = default;
};

// What the memory holds for one site, box by box, as the filler uses it.
struct SiteRules
{
    struct Box
    {
        QString form;
        QString control;
        QList<LearnedBox> lessons; // the one for every profile, and each author's value
    };
    QList<Box> boxes;
    // The site's log-in, for the boxes of every form that ask for the user
    // name or the password and were not taught themselves.
    QList<Box> logIn;

    // What the box takes for the author: their own value first, then what
    // holds for every profile; nothing where neither is known.
    const LearnedBox *lessonFor(qsizetype box, const QString &author) const;
    // Likewise for a box that asks for the field (the user name or the
    // password) on any form of the site.
    const LearnedBox *logInFor(int field, const QString &author) const;
    bool isEmpty() const { return boxes.isEmpty() && logIn.isEmpty(); }
};

// The site memory, sitememory.txt in the program folder: text a person can
// read, one line per learned box, written whole and changed only under a
// lock, so that two copies of Scrivolt learning at once lose nothing.
namespace SiteMemory {

inline constexpr QLatin1StringView FileName("sitememory.txt");

QString defaultPath();

// The site a page belongs to: its origin, scheme, host and port, written
// "https://host" with ":port" where the port is not the scheme's own, the
// host in lower case without a leading "www.". Only http and https pages
// belong to a site; empty for any other.
QString siteOf(const QUrl &page);
// Whether what the memory learned on `site` (a line's site) holds on the
// page's site: the same origin, or a host-alone line of an earlier version
// on that host's https origin on the default port.
bool holdsOn(const QString &lessonSite, const QString &pageSite);
// The path of the page a lesson is learned on, as a line keeps it.
QString pageOf(const QUrl &page);
// The box of a site log-in line for the field (Username or Password), and
// the field of such a line's box; 0 for the box of any other line.
QString logInControl(int field);
int logInField(const LearnedBox &box);
// Who the profile's own values belong to: its e-mail address, or its user
// name where it has none. Empty for a profile with neither.
QString authorOf(const ArticleProfile &profile);

QByteArray format(const QList<LearnedBox> &boxes);
// False, with the reason, for a file that is not Scrivolt's site memory or
// has a line that does not read: such a file is kept, and never rewritten.
bool parse(QByteArrayView bytes, QList<LearnedBox> *boxes, QString *error);
// A missing file holds nothing.
bool read(const QString &path, QList<LearnedBox> *boxes, QString *error);
// Writes the whole file for the boxes to the device, as update() puts it on
// the disk; false, with why, where the device takes only part of it.
bool write(QIODevice *device, const QList<LearnedBox> &boxes, QString *error);

// Reads the file afresh under the lock, lets `change` change what it holds,
// and writes it whole when something changed. Nothing is written when the
// file does not read.
bool update(const QString &path, const std::function<void(QList<LearnedBox> &)> &change,
            QString *error);

// Puts what the author taught about one box in the place of what it
// replaces: a lesson for every profile replaces the box's one for every
// profile and `author`'s own value; a value replaces the same author's value.
void learn(QList<LearnedBox> &boxes, const LearnedBox &lesson, const QString &author);

SiteRules rulesFor(const QList<LearnedBox> &boxes, const QString &site);

// The files beside the memory at path that a write cut short at the rename
// may have left: "sitememory.txt." and six letters, in exactly the layout a
// write gives the file, differing from it and no older (see
// TextFile::unfinishedReplacements). Never removed, for the window to name.
QStringList unfinishedSaves(const QString &path);

// The field's name as the file writes it; 0 for a name that is none.
QString fieldName(int field);
int fieldNamed(QStringView name);

} // namespace SiteMemory

} // namespace Scrivolt
