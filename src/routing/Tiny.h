// Walking characters.
//
// First version: a walking character stands still where it was made, in
// its record's rest pose, and tells whether it could be loaded; the reader
// of the scene element "Tiny" skips the element (the scene file logs that
// once per load). Walking comes with the characters' own work.
#pragma once

#include "app/XmlDocument.h"
#include "scene/AnimatedMeshObject.h"

class CTiny : public CAnimatedMeshObject {
public:
    CTiny(const D3DXVECTOR3* pPosition, CAnimatedMeshProperties* pProperties);

    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);

    OBJECTTYPE GetType() override { return OBJTYPE_TINY; }
    // Non-zero when the figure could not be loaded; its maker deletes it.
    int IsCreationFailed() const { return m_bCreationFailed; }

private:
    int m_bCreationFailed = 0;
};
