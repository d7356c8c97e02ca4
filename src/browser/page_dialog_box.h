#pragma once

#include <QDialog>
#include <QUrl>

class QCheckBox;
class QLineEdit;

namespace Scrivolt {

// The box that shows a dialog of a page: an alert, a question (confirm), a
// question with a line to type (prompt), or whether to leave the page. It
// stands beside the window, never over it: while it shows, the site list,
// "Next" and the menus go on working. From a page's second dialog on, it
// offers to stop that page's dialogs.
class PageDialogBox final : public QDialog
{
    Q_OBJECT

public:
    enum class Kind
    {
        Alert,
        Confirm,
        Prompt,
        Leave
    };

    PageDialogBox(Kind kind, const QUrl &origin, const QString &message,
                  const QString &defaultText, bool offerStop, QWidget *parent);

    // What was typed into a prompt's line.
    QString text() const;
    // Whether the author asked for no more dialogs of the page.
    bool stopsDialogs() const;

private:
    QLineEdit *m_line = nullptr;
    QCheckBox *m_stop = nullptr;
};

} // namespace Scrivolt
