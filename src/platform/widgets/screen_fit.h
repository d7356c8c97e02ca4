#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Windows and dialogs keep their sizes as a preference: on a small screen, or
// at a large scale, they never reach past the part of the screen that the
// desktop leaves to windows.
namespace Scrivolt::ScreenFit {

// The part of the screen that the window is on (or will open on) left to
// windows: the screen less the desktop's own panels.
QRect availableArea(const QWidget *window);
// The margins of the window's frame: its own once it has one, before that
// those of the window it opens over, or none.
QMargins frameMargins(const QWidget *window);
// The largest client size whose frame fits the available area.
QSize largestClientSize(const QWidget *window);
// Shrinks a top-level window whose frame does not fit the available area, as
// far as its minimum size allows, and moves it inside that area.
void fitToScreen(QWidget *window);
// From now on every window and dialog of the program is fitted to its screen
// as it is shown, those of the toolkit's own (message boxes and the like)
// too, but for those that fit themselves.
void keepWindowsOnScreen();
// Marks a window that calls fitToScreen() from its own showEvent(), once it
// has taken its size: it is fitted then, once, and not before by
// keepWindowsOnScreen(), which would fit the size it is about to leave.
void fitsItself(QWidget *window);

} // namespace Scrivolt::ScreenFit
