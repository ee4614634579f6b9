#include "vehicles/TireDebris.h"

int CTireDebris::s_nCount = 0;

CTireDebris::CTireDebris(const D3DXMATRIX* pFrame, float fSize, float fSpeed, const D3DXVECTOR3* pVelocity,
                         D3DCOLOR color)
    : CGameObject(color), m_fSize(fSize), m_fSpeed(fSpeed)
{
    ++s_nCount;
    *GetWorldMatrix() = *pFrame;
    *GetVelocity() = *pVelocity;
}

CTireDebris::~CTireDebris() { --s_nCount; }

void CTireDebris::FrameMove() { delete this; }
