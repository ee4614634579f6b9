// Radio-frequency sources, which jam the links of aircraft near them.
//
// First version: the reader of the scene element "RFSource", which skips
// the element (the scene file logs that once per load), and the clearing;
// the RF sources themselves come with their own work.
#pragma once

#include "app/XmlDocument.h"

class CRFSource {
public:
    static void LoadFromXml(CXmlDocument* pDoc, XMLNODE element);
    // Nothing to delete while none are made.
    static void DeleteAll() {}
};
