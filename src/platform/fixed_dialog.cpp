/*
 * Sets up a dialog whose size comes in twips and keeps Enter and Esc from closing it through the
 * buttons made here or through QDialog's own key handling.
 */
#include "platform/fixed_dialog.h"

#include <QKeyEvent>
#include <QPushButton>

namespace Scrivolt {

FixedDialog::FixedDialog(QWidget *parent, int clientWidth, int clientHeight)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    Twips::setFixedClientSize(this, clientWidth, clientHeight);
}

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Esc with reject(), so the key must stop here.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QPushButton *FixedDialog::addButton(const QString &objectName, const QString &caption,
                                    const Twips::Rect &place)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // A push button inside a QDialog is auto-default unless told otherwise.
    button->setAutoDefault(false);
    button->setDefault(false);
    Twips::place(button, place);
    return button;
}

} // namespace Scrivolt
