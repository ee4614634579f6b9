/*
 * Keeps the existing markers in a doubly linked list and sets their shape and place. Each
 * constructor here calls Start, which appends the marker, and the destructor unlinks it, so
 * FindPivot and IsLive can search the list from s_pFirst. A marker's position is the fourth row of
 * its world matrix, apart from its radii and bearings.
 */
#include "scene/markers/Ellipsoid.h"

#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <cmath>

CEllipsoid* CEllipsoid::s_pFirst = nullptr;
CEllipsoid* CEllipsoid::s_pLast = nullptr;
int CEllipsoid::s_nShowPivot = 1;

CEllipsoid::CEllipsoid(float fRadius, int nKind, CGameObject* pOwner)
    : CGameObject(0xFFFFFFFF), m_vRadii(fRadius, fRadius, fRadius), m_fEndAngle(kTwoPi)
{
    Start(nKind, pOwner);
}

CEllipsoid::CEllipsoid(const D3DXVECTOR3& vRadii, int nKind, CGameObject* pOwner)
    : CGameObject(0xFFFFFFFF), m_vRadii(vRadii), m_fEndAngle(kTwoPi)
{
    Start(nKind, pOwner);
}

CEllipsoid::CEllipsoid(const D3DXMATRIX* pWorld, const D3DXVECTOR3& vRadii, int nKind, CGameObject* pOwner)
    : CGameObject(0xFFFFFFFF), m_vRadii(vRadii), m_fEndAngle(kTwoPi)
{
    if (pWorld)
        *GetWorldMatrix() = *pWorld;
    Start(nKind, pOwner);
}

CEllipsoid::CEllipsoid(float fRadius, float fStartAngle, float fEndAngle)
    : CGameObject(0xFFFFFFFF), m_vRadii(fRadius, fRadius, fRadius), m_fStartAngle(fStartAngle)
{
    fEndAngle = WindowEndAngle(fStartAngle, fEndAngle);
    m_fEndAngle = fEndAngle;
    // From 5.5 to 0.5 the end becomes about 6.78, a span of 1.28 and so a slice. From 0 to kTwoPi
    // the span is not below a turn, and the marker is a full ellipsoid.
    m_nSlice = fEndAngle - fStartAngle < kTwoPi ? 1 : 0;
    Start(kKindFootprint, nullptr);
    if (IDirect3DDevice9* pDevice = GetDevice())
        CreateSliceVertexBuffer(pDevice);
}

void CEllipsoid::Start(int nKind, CGameObject* pOwner)
{
    m_nKind = nKind;
    m_pOwner = pOwner;
    m_nEnabled = 1;
    m_fStartTime = GetTime();
    m_pPrevEllipsoid = s_pLast;
    if (s_pLast)
        s_pLast->m_pNextEllipsoid = this;
    else
        s_pFirst = this;
    s_pLast = this;
}

// Each conditional picks the neighbour's link or, at an end of the list, the list's own pointer.
CEllipsoid::~CEllipsoid()
{
    ReleaseSliceVertexBuffer();
    (m_pPrevEllipsoid ? m_pPrevEllipsoid->m_pNextEllipsoid : s_pFirst) = m_pNextEllipsoid;
    (m_pNextEllipsoid ? m_pNextEllipsoid->m_pPrevEllipsoid : s_pLast) = m_pPrevEllipsoid;
}

CEllipsoid* CEllipsoid::FindPivot()
{
    for (CEllipsoid* e = s_pFirst; e; e = e->m_pNextEllipsoid)
        if (e->m_nKind == kKindPivot)
            return e;
    return nullptr;
}

// Compares addresses and does not read through pEllipsoid; null gives false.
bool CEllipsoid::IsLive(const CEllipsoid* pEllipsoid)
{
    for (CEllipsoid* e = s_pFirst; e && pEllipsoid; e = e->m_pNextEllipsoid)
        if (e == pEllipsoid)
            return true;
    return false;
}

void CEllipsoid::SetEnabled(int nOn)
{
    m_nEnabled = nOn;
    if (nOn)
        m_fStartTime = GetTime();
}

void CEllipsoid::SetPosition(const D3DXVECTOR3* pPosition)
{
    D3DXMATRIX* world = GetWorldMatrix();
    world->_41 = pPosition->x;
    world->_42 = pPosition->y;
    world->_43 = pPosition->z;
}

void CEllipsoid::SetGroundPosition(float x, float y)
{
    const D3DXVECTOR3 position(x, y, CTerrain::GetElevation(x, y));
    SetPosition(&position);
}
