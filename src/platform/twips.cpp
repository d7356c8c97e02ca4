/*
 * Converts lengths and rectangles between twips and logical pixels at 15 twips to the pixel, and
 * sizes widgets by way of the same conversion.
 */
#include "platform/twips.h"

#include <QWidget>

#include <cmath>

namespace Scrivolt::Twips {

int toPixels(int twips)
{
    // Rounds to the nearest pixel, halves away from zero: 100 twips give 7 pixels, not 6.
    return static_cast<int>(std::lround(twips / double(PerPixel)));
}

int fromPixels(int pixels)
{
    return pixels * PerPixel;
}

QRect toPixels(const Rect &rect)
{
    return QRect(toPixels(rect.left), toPixels(rect.top), toPixels(rect.width),
                 toPixels(rect.height));
}

void place(QWidget *widget, const Rect &rect)
{
    widget->setGeometry(toPixels(rect));
}

void setClientSize(QWidget *window, int width, int height)
{
    window->resize(toPixels(width), toPixels(height));
}

void setFixedClientSize(QWidget *window, int width, int height)
{
    window->setFixedSize(toPixels(width), toPixels(height));
}

} // namespace Scrivolt::Twips
