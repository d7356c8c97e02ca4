#pragma once

#include "platform/twips.h"

#include <QDialog>
#include <QHash>
#include <QPoint>

class QPushButton;
class QScrollBar;

namespace Scrivolt {

// A modal dialog of fixed size, with a fixed border and no minimize or
// maximize button, whose client area and controls are laid out in twips.
// Its buttons stand for no key: Enter presses no default button and Esc does
// nothing, so typed input is only ever thrown away by a button or the close
// box.
// On a screen too small for it, at a large scale, the dialog takes only the
// room the screen has, and its controls scroll under it: the one with the
// focus is always in view.
class FixedDialog : public QDialog
{
    Q_OBJECT

public:
    FixedDialog(QWidget *parent, int clientWidth, int clientHeight);
    ~FixedDialog() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool focusNextPrevChild(bool next) override;

    // A button at a place in twips that neither Enter nor Esc presses.
    QPushButton *addButton(const QString &objectName, const QString &caption,
                           const Twips::Rect &place);

    // Scrolls the control that has taken the focus (by Tab or otherwise)
    // into view, whole where the room allows. A dialog that scrolls its
    // controls in an area of its own brings them into view there.
    virtual void bringIntoView(QWidget *focused);
    // Moves the scroll bar so that the stretch from start, of the length,
    // shows in the room it scrolls: from its start where the room is too
    // small for all of it.
    static void scrollIntoView(QScrollBar *bar, int start, int length, int room);

private:
    // Gives the dialog scroll bars where its client area does not fit the
    // screen.
    void fitClientToScreen();
    void scrollControls();

    QMetaObject::Connection m_focusFollowed;
    QSize m_clientSize;
    QScrollBar *m_across = nullptr;
    QScrollBar *m_down = nullptr;
    // Where each control stands when nothing is scrolled.
    QHash<QWidget *, QPoint> m_places;
};

} // namespace Scrivolt
