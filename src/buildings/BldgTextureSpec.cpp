#include "buildings/BldgTextureSpec.h"

void BldgTextureSpec::Load(CXmlDocument* pDoc, XMLNODE element, int nAtlasWidth, int nAtlasHeight)
{
    WorldWidth = pDoc->GetCheckedFloatAttribute(element, "WorldWidth", 1.0f, kReadWorldSize);
    WorldHeight = pDoc->GetCheckedFloatAttribute(element, "WorldHeight", 1.0f, kReadWorldSize);
    // The size first, then the corner held so that the tile lies inside
    // the atlas: the doorway scan reads every pixel of a door tile.
    TextureWidth = pDoc->GetCheckedIntAttribute(element, "TextureWidth", 1, 1, nAtlasWidth);
    TextureHeight = pDoc->GetCheckedIntAttribute(element, "TextureHeight", 1, 1, nAtlasHeight);
    TextureX = pDoc->GetCheckedIntAttribute(element, "TextureX", 0, 0, nAtlasWidth - TextureWidth);
    TextureY = pDoc->GetCheckedIntAttribute(element, "TextureY", 0, 0, nAtlasHeight - TextureHeight);
}
