#include "environment/Explosion.h"

#include "scene/ClassList.h"

CExplosion* CExplosion::s_pFirst = nullptr;

CExplosion::CExplosion(const D3DXVECTOR3* pPosition, float fSize) : CGameObject(0xFFFFFFFF), m_fSize(fSize)
{
    D3DXMatrixTranslation(GetWorldMatrix(), pPosition->x, pPosition->y, pPosition->z);
    AppendToClassList(&s_pFirst, this, &CExplosion::m_pNextExplosion);
}

CExplosion::~CExplosion()
{
    RemoveFromClassList(&s_pFirst, this, &CExplosion::m_pNextExplosion);
}

void CExplosion::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}
