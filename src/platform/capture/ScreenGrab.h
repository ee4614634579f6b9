// Copies of what the user sees, for video and snapshots.
//
// Offers: the whole desktop as rows of blue, green, red and an unused byte
// (row 0 at the top), and drawing one of the program's icons into such a
// copy. The 3-D window itself is read back from the device's presented
// frame (platform/gfx), not from here.
// Does not offer: several screens (the primary one is the desktop), the
// live system pointer's own image.
#pragma once

#include "platform/win/Windows.h"

#include <cstdint>
#include <vector>

namespace platform::capture {

struct ScreenCopy {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgrx; // width * height * 4 bytes
};

// False without a screen (no GUI application, or an offscreen platform
// that cannot grab).
bool GrabDesktop(ScreenCopy* pCopy);

// Draws the icon at its default size with its top-left corner at (x, y);
// parts outside the copy are clipped away.
void DrawIconInto(ScreenCopy* pCopy, int x, int y, HICON hIcon);

} // namespace platform::capture
