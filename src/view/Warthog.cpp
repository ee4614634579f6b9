#include "view/Warthog.h"

CWarthog* CWarthog::s_pWarthog = nullptr;

CWarthog::CWarthog(const D3DXMATRIX* pStart) : CGameObject(0xFFFFFFFF)
{
    *GetWorldMatrix() = *pStart;
}

CWarthog::~CWarthog()
{
    if (s_pWarthog == this)
        s_pWarthog = nullptr;
}

CWarthog* CWarthog::Create(const D3DXMATRIX* pStart)
{
    if (!s_pWarthog)
        s_pWarthog = new CWarthog(pStart);
    return s_pWarthog;
}

void CWarthog::Destroy()
{
    delete s_pWarthog;
    s_pWarthog = nullptr;
}
