#pragma once

#include <QRect>

// The units of the designed layouts, for windows and printed pages alike (Qt Gui
// only, so school-db can lay out the report without Qt Widgets).
namespace gui {

// Design positions and sizes are in twips: 1440 to the inch, 15 to a logical
// pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
int px(int twips);
int twips(int pixels);
// A rectangle given in twips (left, top, width, height), in pixels.
QRect twipsRect(int left, int top, int width, int height);

} // namespace gui
