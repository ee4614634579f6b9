// The view mode the meshes draw in: that of the camera being drawn, 0
// without one.
#pragma once

#include "view/Camera.h"

inline int CurrentViewMode()
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    return pCamera ? pCamera->GetViewMode() : 0;
}
