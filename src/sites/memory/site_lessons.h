#pragma once

#include "sites/memory/site_memory.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QUrl;

namespace Scrivolt {

// A box of a form the author sent from a filled page that they changed
// after the fill (or before it, so that the fill left it alone), as the
// page's watch saw it at the moment of sending.
struct SentControl
{
    enum class Kind
    {
        Line,     // a one-line box
        Password, // a box that masks what it holds
        Area,     // a box of several lines
        List,     // a drop-down list
    };

    QString form;
    QString control;
    QString label;
    Kind kind = Kind::Line;
    QString value; // what is sent; a list's chosen option's value
    QString shown; // a list's chosen option's text
    // What the fill left in the box: the field it wrote, -1 for a value kept
    // from an earlier visit, 0 for nothing.
    int filled = 0;
    // The field the box asks for, as the filler saw it; 0 for none.
    int asked = 0;
};

// The controls the page's watch reports for the form sent to target. The
// watch answers with a JSON array of the forms sent, each with its address
// and its changed controls; anything else reports nothing.
QList<SentControl> sentControls(QByteArrayView watchAnswer, const QUrl &target);

// Seals a password for the file; nothing where it cannot be sealed.
using PasswordSealer = std::function<std::optional<QString>(const QString &password)>;

// What the author taught on the site by the controls they changed, compared
// with the profile they filled the page from:
// - a box holding a value of the profile other than what the fill wrote
//   there takes that field from now on;
// - a box the fill wrote and the author emptied stays empty;
// - a one-line box, password box or drop-down list holding a value the
//   profile does not have keeps it for this author, a password sealed;
// - the article's own fields, and boxes of several lines, never keep text.
// What a box asking for the user name, or a password box asking for the
// password, teaches is the site's log-in, for every form of the site, as
// long as the form's boxes asking for it agree; one emptied stays a lesson
// of its own box.
QList<LearnedBox> lessonsFrom(const QList<SentControl> &controls, const ArticleProfile &profile,
                              const QString &site, const PasswordSealer &seal);

// Learns the lessons of a form sent from page into the memory file.
bool learnFromSentForm(const QString &path, const QUrl &page, const QList<SentControl> &controls,
                       const ArticleProfile &profile, QString *error);

} // namespace Scrivolt
