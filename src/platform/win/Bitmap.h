// The description of a loaded bitmap, as the program's code passes it
// between whoever loaded an image and whoever draws it.
#pragma once

#include "platform/win/WinTypes.h"

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};
