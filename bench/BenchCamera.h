// A camera for the frame benchmarks, upright (z up) at eye looking at a point.
#pragma once

#include "view/Camera.h"

inline CCamera* NewCameraLooking(const D3DXVECTOR3& eye, const D3DXVECTOR3& at)
{
    D3DXMATRIX view, world;
    const D3DXVECTOR3 up(0, 0, 1);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixInverse(&world, nullptr, &view);
    auto* camera = new CCamera;
    camera->SetMatrix(&world);
    camera->UpdateProjectionMatrix();
    return camera;
}
