#include "view/Compass.h"

CCompass* CCompass::s_pCompass = nullptr;
bool CCompass::s_bShown = true;

CCompass::CCompass() : CGameObject(0xFFFFFFFF)
{
    s_pCompass = this;
    s_bShown = true;
}

CCompass::~CCompass()
{
    if (s_pCompass == this)
        s_pCompass = nullptr;
}

bool CCompass::SetShown(bool bShown)
{
    const bool bPrevious = s_bShown;
    s_bShown = bShown;
    return bPrevious;
}
