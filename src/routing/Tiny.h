// Walking characters.
//
// First version: the reader of the scene element "Tiny", which skips
// the element (the scene file logs that once per load);
// the walking characters themselves come with their own work.
#pragma once

#include "app/XmlDocument.h"

class CTiny {
public:
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
};
