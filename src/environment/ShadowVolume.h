// Stencil shadows. So far the shadow pass that the render pass runs after
// the opaque objects and before the transparent ones, while shadows are
// shown, and the shadow volumes themselves as their casters make them: each
// a child of its caster that remembers where the caster's shadow geometry
// is and goes when its caster goes. Extruding and drawing the volumes into
// the stencil buffer come with the shadow work; until then the pass draws
// nothing.
#pragma once

#include "scene/GameObject.h"

class CShadowVolume : public CGameObject {
public:
    // The caster's geometry: source 1 its own shadow mesh, 2 its mesh's
    // low-resolution box, read through its shadow buffer operations.
    CShadowVolume(const D3DXMATRIX* pWorld, DWORD dwVertexCount, DWORD dwFaceCount, CGameObject* pOwner,
                  float fRadius, int nSource);
    ~CShadowVolume() override;

    static void RenderAll(IDirect3DDevice9* pDevice);
    static int GetCount() { return s_nCount; }
    static void InvalidateStaticDeviceObjects() {}

    CGameObject* GetOwner() const { return m_pOwner; }
    DWORD GetVertexCount() const { return m_dwVertexCount; }
    DWORD GetFaceCount() const { return m_dwFaceCount; }
    float GetRadius() const { return m_fRadius; }
    int GetSource() const { return m_nSource; }

    // A shadow without its caster has nothing to be the shadow of.
    void OnParentDeleted(CGameObject* pParent) override { delete this; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9* pDevice) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override { return S_OK; }

private:
    CGameObject* m_pOwner;
    DWORD m_dwVertexCount;
    DWORD m_dwFaceCount;
    float m_fRadius;
    int m_nSource;

    static int s_nCount;
};
