#pragma once

#include <QRect>

class QWidget;

// Positions and sizes are kept in twips; the widgets work in logical pixels.
namespace Scrivolt::Twips {

inline constexpr int PerPixel = 15;

struct Rect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect &, const Rect &) = default;
};

int toPixels(int twips);
int fromPixels(int pixels);
QRect toPixels(const Rect &rect);

// Places a widget at a rectangle given in twips.
void place(QWidget *widget, const Rect &rect);
// Gives a top-level window or dialog a client area of the given twips size.
void setClientSize(QWidget *window, int width, int height);
void setFixedClientSize(QWidget *window, int width, int height);

} // namespace Scrivolt::Twips
