// Procedural buildings.
//
// First version: the reader of the scene element "Building", which skips
// the element (the scene file logs that once per load), and the clearing;
// the buildings themselves come with their own work.
#pragma once

#include "app/XmlDocument.h"
#include "platform/math/D3DXMath.h"

class CBuilding {
public:
    static void LoadFromXml(CXmlDocument* pDoc, XMLNODE element);
    // Nothing to delete while none are made.
    static void DeleteAll() {}
    // Sets or clears the photo-op marks of the faces of every building that
    // lie along the segment from a to b, within fDistance of it.
    static void MarkAllFacesAlongSegment(const D3DXVECTOR2* pA, const D3DXVECTOR2* pB, float fDistance, bool bSet);
};
