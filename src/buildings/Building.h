// Procedural buildings.
//
// First version: the reader of the scene element "Building", which skips
// the element (the scene file logs that once per load), and the clearing;
// the buildings themselves come with their own work.
#pragma once

#include "app/XmlDocument.h"

class CBuilding {
public:
    static void LoadFromXml(CXmlDocument* pDoc, XMLNODE element);
    // Nothing to delete while none are made.
    static void DeleteAll() {}
};
