// CPathFollower itself: construction, the class list and selection,
// references, the name, the length and the speed commands. The geometry of
// the route and the turns live in PathFollowerRoute.cpp.
#include "routing/PathFollower.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "mission/Mission.h"
#include "platform/time/Clock.h"
#include "routing/RoutingWindow.h"
#include "scene/objects/ClassList.h"

#include <algorithm>
#include <cstring>

CPathFollower* CPathFollower::s_pFirst = nullptr;
int CPathFollower::s_nCount = 0;
CPathFollower* CPathFollower::s_pSelected = nullptr;

namespace {

// The routing window lists the followers and shows the selected one.
void TellRoutingWindow()
{
    if (HWND hWnd = GetRoutingWindowHandle())
        SendMessage(hWnd, WM_APP_PATH_FOLLOWERS_CHANGED, 0, 0);
}

} // namespace

CPathFollower::CPathFollower(const PATHSEGMENT* pSegments, int nCount, float fSpeed, const char* pszName)
    : CGameObject(0xFFFFFFFF)
{
    if (pSegments && nCount > 0)
        m_Segments.assign(pSegments, pSegments + nCount);
    PATHSEGMENT::SetCumulativeDistances(&m_Segments);
    CommonConstruction(fSpeed, pszName);
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

void CPathFollower::ForgetStreet(const CGameObject* pDeleted)
{
    for (PATHSEGMENT& segment : m_Segments) {
        if (segment.pStreet == pDeleted)
            segment.pStreet = nullptr;
    }
}

CPathFollower::CPathFollower(CMission* pMission, float fSpeed, const char* pszName) : CGameObject(0xFFFFFFFF)
{
    m_pMission = pMission;
    if (pMission) {
        pMission->AddUser();
        Attach(pMission);
    }
    CommonConstruction(fSpeed, pszName);
}

void CPathFollower::CommonConstruction(float fSpeed, const char* pszName)
{
    m_strName = pszName ? pszName : "Convoy";
    m_fBaseSpeed = fSpeed;
    // A new convoy drives at full speed at once: its ramp ended long ago.
    m_dwRampStart = GetTickCount() - kRampMilliseconds;
    AppendToClassList(&s_pFirst, this, &CPathFollower::m_pNextFollower);
    ++s_nCount;
    s_pSelected = this;
    TellRoutingWindow();
}

CPathFollower::~CPathFollower()
{
    RemoveFromClassList(&s_pFirst, this, &CPathFollower::m_pNextFollower);
    --s_nCount;
    if (s_pSelected == this)
        s_pSelected = s_pFirst;
    // The tread texture stays while other followers draw with it.
    if (s_pFirst)
        ReleaseOwnBuffers();
    else
        DeleteDeviceObjects();
    if (m_pMission)
        m_pMission->ReleaseUser();
    m_pMission = nullptr;
    TellRoutingWindow();
    // The base destructor detaches the members, which then delete
    // themselves without releasing this follower again.
}

void CPathFollower::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}

void CPathFollower::Select(CPathFollower* pFollower)
{
    if (!pFollower)
        s_pSelected = nullptr;
    for (CPathFollower* p = s_pFirst; p && pFollower; p = p->m_pNextFollower)
        if (p == pFollower)
            s_pSelected = p;
    TellRoutingWindow();
}

void CPathFollower::Release()
{
    if (--m_nRefCount < 1)
        delete this;
}

void CPathFollower::OnParentDeleted(CGameObject*)
{
    // The mission is half destroyed already: it is not told of the release.
    m_pMission = nullptr;
    delete this;
}

int CPathFollower::GetName(char* buf, int size)
{
    if (!buf || size <= 0)
        return int(m_strName.size()) + 1;
    const size_t n = std::min(m_strName.size(), size_t(size - 1));
    std::memcpy(buf, m_strName.data(), n);
    buf[n] = '\0';
    return n == m_strName.size() ? 0 : int(m_strName.size()) + 1;
}

float CPathFollower::GetLength() const
{
    if (!m_Segments.empty())
        return m_Segments.back().fDistanceFromStart + m_Segments.back().fLength;
    return m_pMission ? m_pMission->GetLength() : 0.0f;
}

const PATHSEGMENT* CPathFollower::GetSegment(int i) const
{
    return i >= 0 && i < GetSegmentCount() ? &m_Segments[size_t(i)] : nullptr;
}

float CPathFollower::RampFraction() const
{
    // Real time, so that a paused simulation still sees the ramp end.
    const DWORD dwElapsed = GetTickCount() - m_dwRampStart;
    float x = std::min(float(dwElapsed), float(kRampMilliseconds)) / float(kRampMilliseconds);
    if (!m_bRunning)
        x = 1 - x;
    return std::clamp(x, 0.0f, 1.0f);
}

float CPathFollower::GetSpeed() const { return m_fBaseSpeed * m_fSpeedFactor * RampFraction(); }

// Each ramp starts from the speed the convoy has now: a second Stop keeps
// a standing convoy standing, a second Start a running one running.
void CPathFollower::Start()
{
    const float f = RampFraction();
    m_bRunning = true;
    m_dwRampStart = GetTickCount() - DWORD(f * float(kRampMilliseconds));
}

void CPathFollower::Stop()
{
    const float f = RampFraction();
    m_bRunning = false;
    m_dwRampStart = GetTickCount() - DWORD((1 - f) * float(kRampMilliseconds));
}
