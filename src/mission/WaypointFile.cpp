// A waypoint's "Waypoint" element of a mission file.
#include "mission/Waypoint.h"

void CWaypoint::Read(CXmlDocument* pDoc, XMLNODE element)
{
    // Missing or unreadable attributes are 0, not the planner's defaults.
    m_fXcoord = pDoc->GetFloatAttribute(element, "Xcoord", 0);
    m_fYcoord = pDoc->GetFloatAttribute(element, "Ycoord", 0);
    m_fDistance = pDoc->GetFloatAttribute(element, "Distance", 0);
    m_fMetersAboveTerrain = pDoc->GetFloatAttribute(element, "MetersAboveTerrain", 0);
    m_nFormationType = pDoc->GetIntAttribute(element, "FormationType", 0);
    m_fFormationSpacing = pDoc->GetFloatAttribute(element, "FormationSpacing", 0);
    m_dwFlags = static_cast<DWORD>(pDoc->GetIntAttribute(element, "Flags", 0));
    m_fAltitudeTolerance = pDoc->GetFloatAttribute(element, "AltitudeTolerance", 0);
    m_fDistanceTolerance = pDoc->GetFloatAttribute(element, "DistanceTolerance", 0);
    m_fSpacingTolerance = pDoc->GetFloatAttribute(element, "SpacingTolerance", 0);
    m_fRollAngle = pDoc->GetFloatAttribute(element, "RollAngle", 0);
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
