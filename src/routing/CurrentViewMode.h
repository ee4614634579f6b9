// The view mode of the camera that draws now, 0 when there is none.
#pragma once

#include "view/Camera.h"

inline int CurrentViewMode()
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    return pCamera ? pCamera->GetViewMode() : 0;
}
