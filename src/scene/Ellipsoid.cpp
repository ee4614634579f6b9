#include "scene/Ellipsoid.h"

CEllipsoid::CEllipsoid(float fRadius, float fStartAngle, float fEndAngle)
    : CGameObject(0xFFFFFFFF), m_fRadius(fRadius), m_fStartAngle(fStartAngle), m_fEndAngle(fEndAngle)
{
}

void CEllipsoid::SetPosition(const D3DXVECTOR3* pPosition)
{
    D3DXMATRIX* world = GetWorldMatrix();
    world->_41 = pPosition->x;
    world->_42 = pPosition->y;
    world->_43 = pPosition->z;
}
