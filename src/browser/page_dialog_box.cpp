/*
 * Builds a non-modal box whose rows depend on the kind of dialog: the message, a line to type for
 * a prompt, an optional check box, then the buttons. All kinds end in QDialog's accept or reject,
 * so one pair of connections serves them. Line and check box stay null where they were not made,
 * and text() and stopsDialogs() rely on that.
 */
#include "browser/page_dialog_box.h"

#include "browser/page_permissions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Scrivolt {

PageDialogBox::PageDialogBox(Kind kind, const QUrl &origin, const QString &message,
                             const QString &defaultText, bool offerStop, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("pageDialog"));
    setModal(false);
    setWindowModality(Qt::NonModal);
    // The page's own words never pass for the program's: the title names the site.
    setWindowTitle(kind == Kind::Leave ? tr("Leave this page?")
                                       : tr("%1 says").arg(PagePermissions::siteName(origin)));

    auto *rows = new QVBoxLayout(this);
    auto *label = new QLabel(message, this);
    label->setObjectName(QStringLiteral("pageDialogMessage"));
    // Left to guess, QLabel would render markup in the page's message; as plain text, "<b>Hi</b>"
    // shows just as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addWidget(label);
    if (kind == Kind::Prompt) {
        m_line = new QLineEdit(defaultText, this);
        m_line->setObjectName(QStringLiteral("pageDialogText"));
        rows->addWidget(m_line);
    }
    if (offerStop) {
        m_stop = new QCheckBox(tr("Stop this page's dialogs"), this);
        m_stop->setObjectName(QStringLiteral("stopPageDialogs"));
        rows->addWidget(m_stop);
    }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *yes = nullptr;
    // Each case must set yes, which is used unchecked after the switch; a new Kind needs a case
    // here.
    switch (kind) {
    case Kind::Alert:
        yes = buttons->addButton(QDialogButtonBox::Ok);
        break;
    case Kind::Confirm:
    case Kind::Prompt:
        yes = buttons->addButton(QDialogButtonBox::Ok);
        buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("pageDialogNo"));
        break;
    case Kind::Leave:
        yes = buttons->addButton(tr("Leave"), QDialogButtonBox::AcceptRole);
        buttons->addButton(tr("Stay"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("pageDialogNo"));
        break;
    }
    yes->setObjectName(QStringLiteral("pageDialogYes"));
    // Enter presses this button. Esc rejects the box even for an alert, which has no button for
    // it.
    yes->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    rows->addWidget(buttons);
}

QString PageDialogBox::text() const
{
    // A cancelled prompt still returns what was typed, so the dialog's result has to be looked at
    // first.
    return m_line ? m_line->text() : QString();
}

bool PageDialogBox::stopsDialogs() const
{
    return m_stop && m_stop->isChecked();
}

} // namespace Scrivolt
