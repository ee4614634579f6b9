// A waypoint's "Waypoint" element of a mission file.
#include "mission/Waypoint.h"

namespace {

// The planner's "Meters separation" box; 0 is what a waypoint of a route
// that flies no formation keeps.
constexpr FileNumberRange kSpacingMeters{0.0f, 35000.0f};

} // namespace

void CWaypoint::Read(CXmlDocument* pDoc, XMLNODE element)
{
    // Missing or unreadable attributes are 0, not the planner's defaults.
    // The spacing sizes a flight's local path: unchecked, a huge one asks for
    // more memory than there is.
    m_fXcoord = pDoc->GetCheckedFloatAttribute(element, "Xcoord", 0, kAnyCoordinate);
    m_fYcoord = pDoc->GetCheckedFloatAttribute(element, "Ycoord", 0, kAnyCoordinate);
    m_fDistance = pDoc->GetCheckedFloatAttribute(element, "Distance", 0, kAnyLength);
    m_fMetersAboveTerrain = pDoc->GetCheckedFloatAttribute(element, "MetersAboveTerrain", 0, kAnyCoordinate);
    m_nFormationType = pDoc->GetIntAttribute(element, "FormationType", 0);
    m_fFormationSpacing = pDoc->GetCheckedFloatAttribute(element, "FormationSpacing", 0, kSpacingMeters);
    m_dwFlags = static_cast<DWORD>(pDoc->GetIntAttribute(element, "Flags", 0));
    m_fAltitudeTolerance = pDoc->GetCheckedFloatAttribute(element, "AltitudeTolerance", 0, kAnyLength);
    m_fDistanceTolerance = pDoc->GetCheckedFloatAttribute(element, "DistanceTolerance", 0, kAnyLength);
    m_fSpacingTolerance = pDoc->GetCheckedFloatAttribute(element, "SpacingTolerance", 0, kAnyLength);
    m_fRollAngle = pDoc->GetCheckedFloatAttribute(element, "RollAngle", 0, kAnyCoordinate);
}

void CWaypoint::Save(CXmlDocument* pDoc, XMLNODE parent) const
{
    XMLNODE element = pDoc->AddElement(parent, "Waypoint", nullptr);
    pDoc->SetFloatAttribute(element, "Xcoord", m_fXcoord);
    pDoc->SetFloatAttribute(element, "Ycoord", m_fYcoord);
    pDoc->SetFloatAttribute(element, "Distance", m_fDistance);
    pDoc->SetFloatAttribute(element, "MetersAboveTerrain", m_fMetersAboveTerrain);
    pDoc->SetIntAttribute(element, "FormationType", m_nFormationType);
    pDoc->SetFloatAttribute(element, "FormationSpacing", m_fFormationSpacing);
    // Run-time bits such as the coverage mark never reach the file.
    pDoc->SetIntAttribute(element, "Flags", static_cast<int>(m_dwFlags & kSavedFlags));
    pDoc->SetFloatAttribute(element, "AltitudeTolerance", m_fAltitudeTolerance);
    pDoc->SetFloatAttribute(element, "DistanceTolerance", m_fDistanceTolerance);
    pDoc->SetFloatAttribute(element, "SpacingTolerance", m_fSpacingTolerance);
    pDoc->SetFloatAttribute(element, "RollAngle", m_fRollAngle);
    pDoc->ReleaseNode(element);
}
