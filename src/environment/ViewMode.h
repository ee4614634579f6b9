// The view mode of the camera being drawn, or 0 when there is none.
#pragma once

#include "view/Camera.h"

inline int CurrentViewMode()
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    return pCamera ? pCamera->GetViewMode() : 0;
}
