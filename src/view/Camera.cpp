#include "view/Camera.h"

CCamera* CCamera::s_pCurrentCamera = nullptr;

CCamera::CCamera()
{
    if (!s_pCurrentCamera)
        s_pCurrentCamera = this;
}

CCamera::~CCamera()
{
    if (s_pCurrentCamera == this)
        s_pCurrentCamera = nullptr;
}
