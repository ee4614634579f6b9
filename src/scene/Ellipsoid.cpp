#include "scene/Ellipsoid.h"

CEllipsoid* CEllipsoid::s_pFirst = nullptr;
bool CEllipsoid::s_bShowPivot = true;

CEllipsoid::CEllipsoid(int nKind, const D3DXMATRIX* pWorld, float fRadius, CGameObject* pOwner)
    : CGameObject(0xFFFFFFFF), m_nKind(nKind), m_fRadius(fRadius), m_pOwner(pOwner)
{
    if (pWorld)
        *GetWorldMatrix() = *pWorld;
    Link();
}

CEllipsoid::CEllipsoid(float fRadius, float fStartAngle, float fEndAngle)
    : CGameObject(0xFFFFFFFF), m_nKind(kKindFootprint), m_fRadius(fRadius), m_pOwner(nullptr),
      m_fStartAngle(fStartAngle), m_fEndAngle(fEndAngle)
{
    Link();
}

void CEllipsoid::Link()
{
    CEllipsoid** link = &s_pFirst;
    while (*link)
        link = &(*link)->m_pNextEllipsoid;
    *link = this;
}

CEllipsoid::~CEllipsoid()
{
    for (CEllipsoid** link = &s_pFirst; *link; link = &(*link)->m_pNextEllipsoid) {
        if (*link == this) {
            *link = m_pNextEllipsoid;
            break;
        }
    }
}

CEllipsoid* CEllipsoid::FindPivot()
{
    for (CEllipsoid* e = s_pFirst; e; e = e->m_pNextEllipsoid)
        if (e->m_nKind == kKindPivot)
            return e;
    return nullptr;
}

void CEllipsoid::SetPosition(const D3DXVECTOR3* pPosition)
{
    D3DXMATRIX* world = GetWorldMatrix();
    world->_41 = pPosition->x;
    world->_42 = pPosition->y;
    world->_43 = pPosition->z;
}
