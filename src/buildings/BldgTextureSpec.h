// One tile of the building atlas: where it lies in the image, how large it
// is in the world and, for a door tile, its doorway outline.
#pragma once

#include "app/xml/XmlDocument.h"
#include "platform/win/WinTypes.h"

#include <vector>

struct BldgTextureSpec {
    float WorldWidth = 10.0f;
    float WorldHeight = 10.0f;
    int TextureX = 0; // top-left pixel, y counted down from the image's top
    int TextureY = 0;
    int TextureWidth = 1;
    int TextureHeight = 1;
    // Doorway outline pairs in tile pixels, y up from the tile's bottom row:
    // even entries the outer points on the border, odd ones their inner mates.
    std::vector<POINT> Outline;

    // Every attribute is read; missing ones take the file's defaults. The
    // rectangle is held inside the atlas of the given size and the world
    // size to a positive length, each held value said once.
    void Load(CXmlDocument* pDoc, XMLNODE element, int nAtlasWidth, int nAtlasHeight);

    // A tile of no world size would scale its building infinitely; one
    // larger than any building is damage.
    static constexpr FileNumberRange kReadWorldSize{0.001f, 10000.0f, true};
};
