#include "platform/twips.h"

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

} // namespace Scrivolt::Twips
