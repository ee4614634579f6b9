#include "environment/ShadowVolume.h"

void CShadowVolume::RenderAll(IDirect3DDevice9* pDevice)
{
    // No class casts a shadow volume yet.
}
