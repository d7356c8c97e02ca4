#pragma once

#include "platform/twips.h"

#include <QDialog>

class QPushButton;

namespace Scrivolt {

// A modal dialog of fixed size, with a fixed border and no minimize or
// maximize button, whose client area and controls are laid out in twips.
// Its buttons stand for no key: Enter presses no default button and Esc does
// nothing, so typed input is only ever thrown away by a button or the close
// box.
class FixedDialog : public QDialog
{
    Q_OBJECT

public:
    FixedDialog(QWidget *parent, int clientWidth, int clientHeight);

protected:
    void keyPressEvent(QKeyEvent *event) override;

    // A button at a place in twips that neither Enter nor Esc presses.
    QPushButton *addButton(const QString &objectName, const QString &caption,
                           const Twips::Rect &place);
};

} // namespace Scrivolt
