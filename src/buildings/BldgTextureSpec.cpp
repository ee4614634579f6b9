#include "buildings/BldgTextureSpec.h"

void BldgTextureSpec::Load(CXmlDocument* pDoc, XMLNODE element)
{
    WorldWidth = pDoc->GetFloatAttribute(element, "WorldWidth", 1.0f);
    WorldHeight = pDoc->GetFloatAttribute(element, "WorldHeight", 1.0f);
    TextureX = pDoc->GetIntAttribute(element, "TextureX", 0);
    TextureY = pDoc->GetIntAttribute(element, "TextureY", 0);
    TextureWidth = pDoc->GetIntAttribute(element, "TextureWidth", 1);
    TextureHeight = pDoc->GetIntAttribute(element, "TextureHeight", 1);
}
