#include "environment/ShadowVolume.h"

int CShadowVolume::s_nCount = 0;

CShadowVolume::CShadowVolume(const D3DXMATRIX* pWorld, DWORD dwVertexCount, DWORD dwFaceCount,
                             CGameObject* pOwner, float fRadius, int nSource)
    : CGameObject(0xFF000000), m_pOwner(pOwner), m_dwVertexCount(dwVertexCount), m_dwFaceCount(dwFaceCount),
      m_fRadius(fRadius), m_nSource(nSource)
{
    ++s_nCount;
    *GetWorldMatrix() = *pWorld;
    Attach(pOwner);
}

CShadowVolume::~CShadowVolume() { --s_nCount; }

void CShadowVolume::RenderAll(IDirect3DDevice9* pDevice)
{
    // Volumes are not extruded yet: there is nothing to draw into the stencil.
}
