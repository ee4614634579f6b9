// The mission planner's pictures, drawn with Qt: the toolbar's strip of 25
// images of 16 by 16 pixels (bitmap 179), the zoom cursors (180 zoom-out,
// 181 zoom-in, 182 at the zoom limit, hot spot at the lens's centre) and
// the window icons of the game modes (336 course, 349 missions, 597
// wheelchair).
#pragma once

#include <QImage>

#include <vector>

namespace plannerart {

struct Picture {
    const char* folder; // "bitmaps", "cursors" or "icons"
    int id;
    QImage image;
};

constexpr int kStripImages = 25;
constexpr int kImageSize = 16;
constexpr int kCursorHotSpot = 6;

QImage ToolbarStrip();
QImage ZoomCursor(int id);
QImage WindowIcon(int id);
std::vector<Picture> AllPictures();

} // namespace plannerart
