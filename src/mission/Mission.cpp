// CMission itself: construction and destruction, the mission list, the
// current mission, users and the plain accessors.
#include "mission/Mission.h"

#include "aircraft/Flight.h"
#include "editors/MissionPlanner.h"
#include "mission/Waypoint.h"
#include "platform/fs/Path.h"
#include "view/MapOverlay.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

int CMission::s_nMissionCount = 0;
CMission* CMission::s_pFirstMission = nullptr;
CMission* CMission::s_pLastMission = nullptr;
CMission* CMission::s_pCurrentMission = nullptr;
std::string CMission::s_strFolder;
int CMission::s_nNewMissionCounter = 0;
int CMission::s_nOrbitCounter = 0;
float CMission::s_fComOrbitRadius = 320.0f;
bool CMission::s_bShowMissions = true;

bool CMission::SetShowMissions(bool bShow)
{
    const bool bPrevious = s_bShowMissions;
    s_bShowMissions = bShow;
    return bPrevious;
}

namespace {

constexpr D3DCOLOR kRouteLineColor = 0xFFFFFFFF;

// Slashes of either kind count as the same separator.
bool SamePath(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        bool slashA = *a == '/' || *a == '\\';
        bool slashB = *b == '/' || *b == '\\';
        if (slashA != slashB)
            return false;
        if (!slashA && strncasecmp(a, b, 1) != 0)
            return false;
    }
    return *a == *b;
}

} // namespace

CMission::CMission() : CGameObject(kRouteLineColor)
{
    CommonConstructorLogic();
    m_nType = kTypeUav;
    m_nAircraft = 16;
    char name[32];
    std::snprintf(name, sizeof name, "NewMission%d.mis", ++s_nNewMissionCounter);
    m_strPath = name;
    MakeCurrent(this);
}

CMission::CMission(const char* pszPath) : CGameObject(kRouteLineColor)
{
    CommonConstructorLogic();
    m_strPath = pszPath;
    Load(pszPath);
}

CMission::CMission(const CWaypoint* pTemplate, const D3DXMATRIX* pAt) : CGameObject(kRouteLineColor)
{
    CommonConstructorLogic();
    m_nType = kTypeComOrbit;
    m_nAircraft = 1;
    char name[32];
    std::snprintf(name, sizeof name, "Com Orbit %d", ++s_nOrbitCounter);
    m_strPath = name;
    AddOrbitWaypoints(pTemplate, pAt);
    RebuildSpline();
}

void CMission::CommonConstructorLogic()
{
    AppendToList();
    // The route line is drawn unlit in the material's colour.
    GetMaterial()->Emissive = {1.0f, 1.0f, 1.0f, 1.0f};
}

CMission::~CMission()
{
    if (s_pPreviewMission == this)
        StopPreview();
    DeleteDeviceObjects();
    RemoveFromList();
    while (m_pLastWaypoint)
        delete m_pLastWaypoint; // unlinks itself from the chain
    if (s_pCurrentMission == this)
        MakeCurrent(FirstCandidateForCurrent());
    CFlight::RefreshMissionList();
}

void CMission::AppendToList()
{
    ++s_nMissionCount;
    m_pPrevMission = s_pLastMission;
    (s_pLastMission ? s_pLastMission->m_pNextMission : s_pFirstMission) = this;
    s_pLastMission = this;
}

void CMission::RemoveFromList()
{
    --s_nMissionCount;
    (m_pPrevMission ? m_pPrevMission->m_pNextMission : s_pFirstMission) = m_pNextMission;
    (m_pNextMission ? m_pNextMission->m_pPrevMission : s_pLastMission) = m_pPrevMission;
    m_pPrevMission = m_pNextMission = nullptr;
}

// Orbits are made and ended by their aircraft, so they never become current
// by the deletion of another mission.
CMission* CMission::FirstCandidateForCurrent()
{
    for (CMission* p = s_pFirstMission; p; p = p->m_pNextMission) {
        if (p->m_nType == kTypeUav || p->m_nType == kTypeCas || p->m_nType == kTypeConvoy)
            return p;
    }
    return nullptr;
}

void CMission::DeleteAll(int nTypeMask)
{
    CMission* pNext = nullptr;
    for (CMission* p = s_pFirstMission; p; p = pNext) {
        pNext = p->m_pNextMission;
        // A type a file made up outside 0..31 goes with the all-ones mask.
        bool bInMask = p->m_nType >= 0 && p->m_nType < 32 &&
                       (static_cast<unsigned>(nTypeMask) & (1u << p->m_nType)) != 0;
        if (nTypeMask == -1 || bInMask)
            delete p;
    }
}

CMission* CMission::FindByPath(const char* pszPath)
{
    for (CMission* p = s_pFirstMission; p; p = p->m_pNextMission) {
        if (SamePath(p->m_strPath.c_str(), pszPath))
            return p;
    }
    // The same file reached another way (the scenario's relative name, the
    // file dialog's absolute one) is the same mission, not a second copy.
    for (CMission* p = s_pFirstMission; p; p = p->m_pNextMission) {
        if (platform::fs::SameFile(p->m_strPath, pszPath))
            return p;
    }
    return nullptr;
}

void CMission::MakeCurrent(CMission* pMission)
{
    s_pCurrentMission = pMission;
    CMapOverlay::RefreshMissionSpline();
}

const char* CMission::GetFileName() const
{
    const char* name = m_strPath.c_str();
    for (const char* p = name; *p; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    return name;
}

void CMission::SetModified(bool bModified)
{
    m_bModified = bModified;
    CMapOverlay::RefreshMissionSpline();
    // Many changes mark the mission on their way (a drag, a page of its
    // properties, a command of the view); the title says so at once, not
    // at the planner's next full refresh.
    CMissionPlanner::RefreshTitle();
}

void CMission::AddUser()
{
    if (++m_nUsers == 1)
        CMissionPlanner::Refresh();
}

void CMission::ReleaseUser()
{
    // An unmatched release leaves the count negative and does nothing more.
    if (--m_nUsers != 0)
        return;
    bool bOrbit = m_nType == kTypeComOrbit;
    if (bOrbit)
        delete this;
    CMissionPlanner::Refresh();
}
