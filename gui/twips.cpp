/*
 * Converts between twips and whole pixels; px rounds to the nearest, so 20 twips give 1 and 23
 * give 2.
 */
#include "twips.h"

#include <cmath>

namespace gui {

int px(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

int twips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace gui
