// Clouds and plumes of voxels.
//
// First version: the reader of the scene element "Plume", which skips
// the element (the scene file logs that once per load), and the clearing;
// the clouds themselves come with their own work.
#pragma once

#include "app/XmlDocument.h"

class CCloud {
public:
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
    // Nothing to delete while none are made.
    static void DeleteAll() {}
};
