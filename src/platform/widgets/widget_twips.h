#pragma once

#include "platform/twips.h"

class QWidget;

// Widgets placed and sized in twips.
namespace Scrivolt::Twips {

// Places a widget at a rectangle given in twips.
void place(QWidget *widget, const Rect &rect);
// Gives a top-level window or dialog a client area of the given twips size.
void setClientSize(QWidget *window, int width, int height);
void setFixedClientSize(QWidget *window, int width, int height);

} // namespace Scrivolt::Twips
