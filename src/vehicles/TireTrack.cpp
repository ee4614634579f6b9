#include "vehicles/TireTrack.h"

float CTireTrack::s_fLifetime = 1.95f;
int CTireTrack::s_nCount = 0;

CTireTrack::CTireTrack(const D3DXMATRIX* pFrame, float fIntensity) : CGameObject(0xFFFFFFFF), m_fIntensity(fIntensity)
{
    ++s_nCount;
    *GetWorldMatrix() = *pFrame;
}

CTireTrack::~CTireTrack() { --s_nCount; }

void CTireTrack::FrameMove() { delete this; }
