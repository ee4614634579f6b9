// The scenario's script as a file holds it: reading the Script element into
// events and writing the events back in its place.
#include "app/log/Log.h"
#include "app/script/Scenario.h"
#include "routing/ThreatCloudDialog.h"

#include <algorithm>
#include <string>

namespace {

// Names of the script's elements, compared without regard to case.
bool IsNamed(const char* pszName, const char* pszWanted)
{
    // A null name becomes an empty text and matches none of the script's elements. The sizes are
    // compared first because std::equal reads as many characters from b as a has.
    std::string a = pszName ? pszName : "", b = pszWanted;
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

// Takes the whole script or none of it: a single element that ReadEvent does not know empties the
// list. It does nothing when events are already held.
void CScenario::LoadScript()
{
    if (m_pEvents)
        return;
    XMLNODE root = GetRootElement();
    XMLNODE script = FindChild(root, "Script");
    ReleaseNode(root);
    int count = GetChildCount(script);
    if (count <= 0) {
        ReleaseNode(script);
        return;
    }
    m_pEvents = new SCRIPTEVENT[count];
    m_nEvents = count;
    XMLNODE node = FindChild(script, nullptr);
    for (int i = 0; i < count && node != INVALID_XMLNODE; ++i) {
        if (!ReadEvent(node, m_pEvents[i])) {
            // The break leaves node unreleased, which the ReleaseNode after the loop makes up for.
            // The sort then gets an empty range.
            FreeScript();
            break;
        }
        XMLNODE next = GetNextSibling(node);
        ReleaseNode(node);
        node = next;
    }
    ReleaseNode(node);
    ReleaseNode(script);
    // Stable, so events with the same time keep their order in the file: times 30, 10, 30 become
    // 10, then the first 30, then the second.
    std::stable_sort(m_pEvents, m_pEvents + m_nEvents,
        [](const SCRIPTEVENT& a, const SCRIPTEVENT& b) { return a.fStartTime < b.fStartTime; });
}

// The element's name decides the kind and which attributes are read. False means an unknown name,
// on which LoadScript gives up the script.
bool CScenario::ReadEvent(XMLNODE node, SCRIPTEVENT& event)
{
    // The name is a copy this method owns; every branch must reach the delete[] below, so none
    // returns early.
    char* name = GetNodeName(node);
    bool known = true;
    // Events are sorted by their time: one that is no number would leave the
    // sort without an order.
    event.fStartTime = GetCheckedFloatAttribute(node, "Time", 0.0f, kAnyLength);
    if (IsNamed(name, "LaunchConvoy")) {
        event.nKind = SCRIPTEVENT::kLaunchConvoy;
        // A manifest is named by its file's name, in Convoy.
        event.SetName(GetFileNameAttribute(node, "ManifestName").value_or(" ").c_str());
        ReadConvoyLegs(node, event);
    } else if (IsNamed(name, "LaunchMission")) {
        event.nKind = SCRIPTEVENT::kLaunchMission;
        // A missing name is stored as one blank, and WriteEvent writes it back like that.
        event.SetName(GetFileNameAttribute(node, "Name").value_or(" ").c_str());
    } else if (IsNamed(name, "ThreatCloud")) {
        event.nKind = SCRIPTEVENT::kThreatCloud;
        D3DXVECTOR3 coords = GetCheckedVector3Attribute(node, "Coords", kAnyCoordinate);
        event.afCoords[0] = coords.x;
        event.afCoords[1] = coords.y;
        event.afCoords[2] = coords.z;
        // From walking to driving, as the threat cloud dialog offers.
        event.fSpeed = GetCheckedFloatAttribute(node, "Speed", 0.5f,
                                                {CThreatCloudDialog::kWalking, CThreatCloudDialog::kDriving});
    } else {
        std::string line = std::string("ERROR: Invalid scenario script operation: \"") + (name ? name : "") + "\"";
        LogPrint(line.c_str(), false);
        CreateLogWindow(nullptr);
        known = false;
    }
    delete[] name;
    return known;
}

// A convoy has either legs of its own or the name of a mission. Child elements win: when there are
// any, MissionName is not read, and pszMissionName is left for WriteEvent to tell the two apart.
void CScenario::ReadConvoyLegs(XMLNODE node, SCRIPTEVENT& event)
{
    int legs = GetChildCount(node);
    if (legs <= 0) {
        event.SetMissionName(GetFileNameAttribute(node, "MissionName").value_or(" ").c_str());
        return;
    }
    event.nLegs = legs;
    event.pLegs = new SCRIPTSEGMENT[legs]{};
    // Every child is a leg, whatever its name.
    XMLNODE leg = FindChild(node, nullptr);
    for (int i = 0; i < legs && leg != INVALID_XMLNODE; ++i) {
        D3DXVECTOR2 start = GetCheckedVector2Attribute(leg, "StartCoords", kAnyCoordinate);
        D3DXVECTOR2 end = GetCheckedVector2Attribute(leg, "EndCoords", kAnyCoordinate);
        // The order must match the fields of SCRIPTSEGMENT: start x, start y, end x, end y.
        event.pLegs[i] = {start.x, start.y, end.x, end.y};
        XMLNODE next = GetNextSibling(leg);
        ReleaseNode(leg);
        leg = next;
    }
    ReleaseNode(leg);
}

// Pointer and count are reset together, so GetEvent and the sort in LoadScript see an empty list
// rather than freed events.
void CScenario::FreeScript()
{
    delete[] m_pEvents;
    m_pEvents = nullptr;
    m_nEvents = 0;
}

// Swaps the Script element of the document in memory for one built from the events, then saves the
// whole document. Without a root element it fails before changing anything.
HRESULT CScenario::WriteScript(const char* pszPath)
{
    XMLNODE root = GetRootElement();
    if (root == INVALID_XMLNODE)
        return E_FAIL;
    XMLNODE old = FindChild(root, "Script");
    if (old != INVALID_XMLNODE)
        RemoveNode(old);
    // Removing the node from the document does not give up the handle, so it is released in either
    // case.
    ReleaseNode(old);
    // With no events left the old element is gone and no new one is added, so the saved file has
    // no Script at all.
    if (m_nEvents > 0) {
        XMLNODE script = AddElement(root, "Script", nullptr);
        for (int i = 0; i < m_nEvents; ++i)
            WriteEvent(script, m_pEvents[i]);
        ReleaseNode(script);
    }
    ReleaseNode(root);
    HRESULT hr = Save(pszPath);
    // A script that did not reach the file is still unsaved.
    if (SUCCEEDED(hr))
        m_bChanged = false;
    return hr;
}

// The counterpart of ReadEvent and ReadConvoyLegs: element and attribute names must stay the same
// on both sides. An element name ReadEvent does not know would make the next load drop the whole
// script.
void CScenario::WriteEvent(XMLNODE script, const SCRIPTEVENT& event)
{
    XMLNODE element = INVALID_XMLNODE;
    switch (event.nKind) {
    case SCRIPTEVENT::kLaunchMission:
        element = AddElement(script, "LaunchMission", nullptr);
        SetFloatAttribute(element, "Time", event.fStartTime);
        SetAttribute(element, "Name", event.pszName);
        break;
    case SCRIPTEVENT::kThreatCloud: {
        element = AddElement(script, "ThreatCloud", nullptr);
        SetFloatAttribute(element, "Time", event.fStartTime);
        D3DXVECTOR3 coords(event.afCoords[0], event.afCoords[1], event.afCoords[2]);
        SetVector3Attribute(element, "Coords", &coords);
        SetFloatAttribute(element, "Speed", event.fSpeed);
        break;
    }
    case SCRIPTEVENT::kLaunchConvoy:
        element = AddElement(script, "LaunchConvoy", nullptr);
        SetFloatAttribute(element, "Time", event.fStartTime);
        SetAttribute(element, "ManifestName", event.pszName);
        if (event.pszMissionName)
            SetAttribute(element, "MissionName", event.pszMissionName);
        // Legs are written only without a mission name, since on loading any child would hide the
        // MissionName attribute.
        for (int i = 0; !event.pszMissionName && i < event.nLegs; ++i) {
            XMLNODE leg = AddElement(element, "PathSegment", nullptr);
            D3DXVECTOR2 start(event.pLegs[i].fStartX, event.pLegs[i].fStartY);
            D3DXVECTOR2 end(event.pLegs[i].fEndX, event.pLegs[i].fEndY);
            SetVector2Attribute(leg, "StartCoords", &start);
            SetVector2Attribute(leg, "EndCoords", &end);
            ReleaseNode(leg);
        }
        break;
    // An event of another kind adds no element to the script.
    default: break;
    }
    ReleaseNode(element);
}

int CScenario::GetEventCount() { return s_pScenario ? s_pScenario->m_nEvents : 0; }

// The pointer leads into the live array, so it must not be kept once the script is freed. An index
// can mean another event after sorting; the serial is what stays with an event.
const SCRIPTEVENT* CScenario::GetEvent(int nIndex)
{
    if (!s_pScenario || nIndex < 0 || nIndex >= s_pScenario->m_nEvents)
        return nullptr;
    return &s_pScenario->m_pEvents[nIndex];
}
