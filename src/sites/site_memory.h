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
// its label and its place among such boxes of its form.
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

    QString site;    // the host, without "www."
    QString form;    // the path of the form's address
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
    bool sameBox(const LearnedBox &other) const
    {
        return site == other.site && form == other.form && control == other.control;
    }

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

    // What the box takes for the author: their own value first, then what
    // holds for every profile; nothing where neither is known.
    const LearnedBox *lessonFor(qsizetype box, const QString &author) const;
};

// The site memory, sitememory.txt in the program folder: text a person can
// read, one line per learned box, written whole and changed only under a
// lock, so that two copies of Scrivolt learning at once lose nothing.
namespace SiteMemory {

inline constexpr QLatin1StringView FileName("sitememory.txt");

QString defaultPath();

// The site a page belongs to: its host, lower case, without a leading "www.".
QString siteOf(const QUrl &page);
// Who the profile's own values belong to: its e-mail address, or its user
// name where it has none. Empty for a profile with neither.
QString authorOf(const ArticleProfile &profile);

QByteArray format(const QList<LearnedBox> &boxes);
// False, with the reason, for a file that is not Scrivolt's site memory or
// has a line that does not read: such a file is kept, and never rewritten.
bool parse(QByteArrayView bytes, QList<LearnedBox> *boxes, QString *error);
// A missing file holds nothing.
bool read(const QString &path, QList<LearnedBox> *boxes, QString *error);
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

// The field's name as the file writes it; 0 for a name that is none.
QString fieldName(int field);
int fieldNamed(QStringView name);

} // namespace SiteMemory

} // namespace Scrivolt
