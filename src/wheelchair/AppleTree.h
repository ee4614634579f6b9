// Apple trees of the wheelchair game, with their apples.
//
// First version: the reader of the scene element "AppleTree", which skips
// the element (the scene file logs that once per load), and the clearing;
// the apple trees themselves come with their own work.
#pragma once

#include "app/XmlDocument.h"

class CAppleTree {
public:
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
    // Nothing to delete while none are made.
    static void DeleteAll() {}
};
