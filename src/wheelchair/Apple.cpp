/*
 * Links every apple into a class list at its tail when constructed and takes it out when
 * destroyed, so the list runs in order of creation. Pick stamps a time and a starting point;
 * FrameMove then moves the apple towards the hand until LandIfDue, reached from there or from
 * LandDue, tells the chair and deletes it. An apple for which LandIfDue returned true must not be
 * touched again.
 */
#include "wheelchair/Apple.h"

#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshProperties.h"
#include "wheelchair/Wheelchair.h"

#include <cfloat>
#include <string>

namespace {

constexpr const char* kRecordNames[CApple::kKindCount] = {"Apple", "AppleRotten", "AppleGolden"};

} // namespace

CApple* CApple::s_pHead = nullptr;
CApple* CApple::s_pTail = nullptr;

const char* CApple::GetRecordName(int nKind)
{
    return nKind >= 0 && nKind < kKindCount ? kRecordNames[nKind] : nullptr;
}

CApple* CApple::Create(const D3DXVECTOR3* pPosition, int nKind)
{
    CMeshProperties* pProperties = CMeshProperties::GetByMeshName(GetRecordName(nKind));
    if (!pProperties) {
        const std::string text = "Can't find mesh properties for Apple\n\n" +
                                 CMeshProperties::DescribeMissingRecord(GetRecordName(nKind));
        MessageBox(GetMainWindow(), text.c_str(), "CApple::Create()", MB_OK);
        return nullptr;
    }
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, pPosition->x, pPosition->y, pPosition->z);
    MatrixRotateLocalAxes(&world, RandomRange(0, 1) * kTwoPi, 0, 0);
    return new CApple(&world, pProperties, nKind);
}

CApple::CApple(const D3DXMATRIX* pWorld, CMeshProperties* pProperties, int nKind)
    : CMeshObject(pWorld, pProperties), m_nKind(nKind)
{
    // In an empty list the new apple becomes the head as well as the tail.
    m_pPrevApple = s_pTail;
    (s_pTail ? s_pTail->m_pNextApple : s_pHead) = this;
    s_pTail = this;
}

CApple::~CApple()
{
    (m_pPrevApple ? m_pPrevApple->m_pNextApple : s_pHead) = m_pNextApple;
    (m_pNextApple ? m_pNextApple->m_pPrevApple : s_pTail) = m_pPrevApple;
}

CApple* CApple::FindNearest(const D3DXVECTOR3* pPoint, float* pfDistance)
{
    CApple* pNearest = nullptr;
    float best = FLT_MAX;
    for (CApple* p = s_pHead; p; p = p->m_pNextApple) {
        const D3DXMATRIX& m = *p->GetWorldMatrix();
        const D3DXVECTOR3 offset(m._41 - pPoint->x, m._42 - pPoint->y, m._43 - pPoint->z);
        const float d = D3DXVec3Length(&offset);
        if (d < best) {
            best = d;
            pNearest = p;
        }
    }
    if (pfDistance)
        *pfDistance = best;
    return pNearest;
}

void CApple::DeleteAll()
{
    // The destructor moves s_pHead on to the next apple, which is what ends this loop.
    while (s_pHead)
        delete s_pHead;
}

int CApple::GetCount()
{
    int n = 0;
    for (CApple* p = s_pHead; p; p = p->m_pNextApple)
        ++n;
    return n;
}

void CApple::Pick()
{
    // A pick time of 0 marks a hanging apple; this stamp sets FrameMove and LandIfDue to work.
    m_fPickTime = GetTime();
    const D3DXMATRIX& m = *GetWorldMatrix();
    m_vFlightStart = D3DXVECTOR3(m._41, m._42, m._43);
}

void CApple::LandDue()
{
    const float now = GetTime();
    for (CApple* p = s_pHead; p;) {
        // Read before the landing, which may delete p.
        CApple* pNext = p->m_pNextApple;
        p->LandIfDue(now);
        p = pNext;
    }
}

bool CApple::LandIfDue(float now)
{
    // An apple picked at 10.0 is still flying at 10.2 and lands from 10.25 on.
    if (m_fPickTime == 0 || m_fPickTime + kFlightSeconds > now)
        return false;
    CWheelchair::OnAppleArrived(m_nKind);
    delete this;
    return true;
}

void CApple::FrameMove()
{
    if (m_fPickTime == 0)
        return;
    const float now = GetTime();
    if (LandIfDue(now))
        return;
    CWheelchair* pChair = CWheelchair::GetWheelchair();
    if (!pChair)
        return;
    D3DXVECTOR3 hand;
    pChair->GetHandPosition(&hand);
    // Below 1 here, since a finished flight has returned above. After 0.1 seconds t is 0.4, and
    // the apple stands four tenths of the way to the hand. The hand is asked for anew each frame,
    // so the path bends after a moving chair.
    const float t = (now - m_fPickTime) / kFlightSeconds;
    const D3DXVECTOR3 at = hand * t + m_vFlightStart * (1 - t);
    D3DXMATRIX& m = *GetWorldMatrix();
    m._41 = at.x, m._42 = at.y, m._43 = at.z;
}
