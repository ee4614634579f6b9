// Roadside bombs, the threats along the streets.
//
// First version: the reader of the scene element "RoadsideBomb", which skips
// the element (the scene file logs that once per load), and the clearing;
// the roadside bombs themselves come with their own work.
#pragma once

#include "app/XmlDocument.h"

class CRoadsideBomb {
public:
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
    // Nothing to delete while none are made.
    static void DeleteAll() {}
};
