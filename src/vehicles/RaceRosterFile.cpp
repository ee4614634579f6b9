#include "vehicles/RaceRosterFile.h"

#include "app/xml/XmlDocument.h"

namespace {

std::string NameOf(CXmlDocument* pDoc, XMLNODE node)
{
    char name[260] = "";
    pDoc->CopyStringAttribute(node, "Name", name, sizeof name);
    return name;
}

} // namespace

bool ReadRaceRosterFile(const char* pszPath, int nMaxOpponents, RaceRosterFile* pRoster)
{
    *pRoster = RaceRosterFile();
    CXmlDocument doc;
    if (doc.Load(pszPath) != S_OK)
        return false;
    XMLNODE root = doc.GetRootElement();
    XMLNODE player = doc.FindChild(root, "Player");
    pRoster->player = NameOf(&doc, player);
    doc.ReleaseNode(player);
    XMLNODE opponents = doc.FindChild(root, "Opponents");
    for (XMLNODE o = doc.FindChild(opponents, nullptr); o != INVALID_XMLNODE;) {
        if (int(pRoster->opponents.size()) >= nMaxOpponents) {
            pRoster->bTooMany = true;
            doc.ReleaseNode(o);
            break;
        }
        pRoster->opponents.push_back(NameOf(&doc, o));
        XMLNODE next = doc.GetNextSibling(o);
        doc.ReleaseNode(o);
        o = next;
    }
    doc.ReleaseNode(opponents);
    doc.ReleaseNode(root);
    return true;
}
