// Generic animated meshes: placed figures made from animated-mesh records.
//
// First version: the reader of the scene element "GenericAnimatedMesh", which skips
// the element (the scene file logs that once per load);
// the animated meshes themselves come with their own work.
#pragma once

#include "app/XmlDocument.h"

class CGenericAnimatedMesh {
public:
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
};
