#pragma once

#include <QRect>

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

} // namespace Scrivolt::Twips
