// What a photo's capture and drawing files share: the caption of their
// device-object errors, the screen-space vertex format and the plain
// emissive material the photo's parts are drawn in.
#pragma once

#include "platform/gfx/D3D9.h"

inline constexpr const char* kSnapshotRestoreCaption = "CSnapshot::RestoreDeviceObjects()";
inline constexpr DWORD kSnapshotScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

inline D3DMATERIAL9 EmissiveMaterial(float r, float g, float b)
{
    D3DMATERIAL9 m{};
    m.Diffuse = {0, 0, 0, 1};
    m.Emissive = {r, g, b, 1};
    return m;
}
