#include "view/Romad.h"

CRomad* CRomad::s_pRomad = nullptr;

CRomad::CRomad(const D3DXMATRIX* pPose) : CGameObject(0xFFFFFFFF)
{
    *GetWorldMatrix() = *pPose;
}

CRomad::~CRomad()
{
    if (s_pRomad == this)
        s_pRomad = nullptr;
}

CRomad* CRomad::Create(const D3DXMATRIX* pPose)
{
    if (!s_pRomad)
        s_pRomad = new CRomad(pPose);
    return s_pRomad;
}

void CRomad::Destroy()
{
    delete s_pRomad;
    s_pRomad = nullptr;
}
