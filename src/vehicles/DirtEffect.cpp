#include "vehicles/DirtEffect.h"

int CDirtEffect::s_nCount = 0;

CDirtEffect::CDirtEffect(const D3DXMATRIX* pWorld, const D3DXVECTOR3* pDirection, float fAmount)
    : CGameObject(0xFFFFFFFF), m_fAmount(fAmount)
{
    ++s_nCount;
    *GetWorldMatrix() = *pWorld;
    *GetVelocity() = D3DXVECTOR3(pDirection->x, pDirection->y, 0);
}

CDirtEffect::~CDirtEffect() { --s_nCount; }

void CDirtEffect::FrameMove() { delete this; }
