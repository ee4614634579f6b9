// The demo folder and its generated town, for the benchmarks that measure
// the town. Run from the repository root after a build.
#pragma once

#include "app/xml/XmlDocument.h"
#include "buildings/Building.h"

#include <string>

// Every element of one name in the town's scene file, through its reader.
inline void LoadTownElements(const char* pszName, void (*pLoad)(CXmlDocument*, XMLNODE))
{
    CXmlDocument doc;
    if (doc.Load("Scenes/demotown.mob") != S_OK)
        return;
    XMLNODE root = doc.GetRootElement();
    for (XMLNODE node = doc.FindChild(root, pszName); node != INVALID_XMLNODE;) {
        char name[32] = "";
        doc.CopyNodeName(node, name, sizeof name);
        if (std::string(name) == pszName)
            pLoad(&doc, node);
        XMLNODE next = doc.GetNextSibling(node);
        doc.ReleaseNode(node);
        node = next;
    }
    doc.ReleaseNode(root);
}

// The town's buildings alone; the props and streets of the scene are not
// measured here.
inline void LoadTownBuildings() { LoadTownElements("Building", &CBuilding::LoadFromXml); }
