// Stencil shadows. Each shadow volume is a child of its caster (a mesh
// object, a building, a wheel, a waypoint) holding a copy of the caster's
// shadow geometry; it goes when its caster goes. The shadow pass, after the
// opaque objects and before the transparent ones while "Show Shadows" is on,
// extrudes every volume away from the light along the caster's silhouette,
// counts the volume into the stencil buffer with depth-fail counting and
// darkens the marked pixels with a screen quad: first for the sun (normal
// view only), then for each placed light with the shadow flag, inside that
// light's own sphere or cone. The extrusion is rebuilt only when the light
// point or the caster's world matrix changes.
#pragma once

#include "scene/objects/GameObject.h"

#include <utility>
#include <vector>

class CLight;

class CShadowVolume : public CGameObject {
public:
    // Geometry mask bits: the caster's own shadow geometry, cast in the
    // normal view; its mesh's low-resolution box, cast in view mode 1.
    static constexpr int kMaskOwnGeometry = 1;
    static constexpr int kMaskLowResolution = 2;
    // Shadowed pixels are blended with black at this alpha.
    static constexpr DWORD kDarkeningColor = 0x50000000;
    // The extrusion's length in world units, and how far the near cap
    // stands off the caster (object units).
    static constexpr float kExtrusion = 100.0f;
    static constexpr float kNearCapOffset = 0.1f;
    // How far up-sun the sun's light point stands from each volume.
    static constexpr float kSunDistance = 1000.0f;

    CShadowVolume(const D3DXMATRIX* pWorld, DWORD dwVertexCount, DWORD dwFaceCount, CGameObject* pOwner,
                  float fRadius, int nMask);
    ~CShadowVolume() override;

    static CShadowVolume* GetFirst() { return s_pFirst; }
    CShadowVolume* GetNextVolume() const { return m_pNextVolume; }
    static int GetCount() { return s_nCount; }
    static void RenderAll(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();

    CGameObject* GetOwner() const { return m_pOwner; }
    DWORD GetVertexCount() const { return m_dwVertexCount; }
    DWORD GetFaceCount() const { return m_dwFaceCount; }
    float GetRadius() const { return m_fRadius; }
    int GetSource() const { return m_nMask; }
    bool IsReady() const { return m_bReady; }
    int IsCasting() const { return m_nCasting; }
    int GetSideVertexCount() const { return m_nSideCount; }
    int GetCapVertexCount() const { return m_nCapCount; }
    // How often the extrusion was rebuilt since the volume was made.
    int GetBuildCount() const { return m_nBuilds; }

    // Takes the caster's shadow geometry and makes the buffers; false when
    // the caster has none or a buffer cannot be made.
    bool AllocateShadowVolumeResources();
    // Extrudes and counts the volume for the light point L (w 1: the sun,
    // counted everywhere; w 0: a placed light, counted only inside its
    // marked volume).
    void DrawVolume(const D3DXVECTOR4& L);

    // A shadow without its caster has nothing to be the shadow of.
    void OnParentDeleted(CGameObject* pParent) override { delete this; }
    void DeleteDeviceObjects() override { ReleaseShadowVolumeResources(); }
    void FrameMove() override;
    void InvalidateDeviceObjects() override { ReleaseShadowVolumeResources(); }
    void Render(IDirect3DDevice9* pDevice) override {}
    void RenderTransparent(IDirect3DDevice9* pDevice) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    void ReleaseShadowVolumeResources();
    bool CopyCasterGeometry();
    bool IsCastInViewMode(int nViewMode) const;
    D3DXVECTOR3 DirectionToLight(const D3DXVECTOR3& L) const;
    bool IsOutOfView(const D3DXVECTOR3& p);
    void Build(const D3DXVECTOR3& p, const D3DXVECTOR3& L);
    void AddEdge(int a, int b);
    void Submit(IDirect3DDevice9* pDevice, bool bSun);
    static void DrawDarkening(IDirect3DDevice9* pDevice, bool bSun);
    static void RenderSun(IDirect3DDevice9* pDevice);
    static void RenderLight(IDirect3DDevice9* pDevice, CLight* pLight);

    CShadowVolume* m_pPrevVolume = nullptr;
    CShadowVolume* m_pNextVolume = nullptr;
    IDirect3DVertexBuffer9* m_pSideVB = nullptr;
    IDirect3DVertexBuffer9* m_pCapVB = nullptr;
    std::vector<D3DXVECTOR3> m_vertices;
    std::vector<int> m_indices;
    std::vector<std::pair<int, int>> m_edges;
    bool m_bReady = false;
    bool m_bDrawn = false;
    int m_nSideCount = 0;
    int m_nCapCount = 0;
    DWORD m_dwVertexCount;
    DWORD m_dwFaceCount;
    D3DXMATRIX m_matBuild;
    D3DXVECTOR3 m_vBuildLight{0, 0, 0};
    float m_fRadius;
    int m_nCasting = 1;
    int m_nMask;
    CGameObject* m_pOwner;
    int m_nBuilds = 0;

    static CShadowVolume* s_pFirst;
    static CShadowVolume* s_pLast;
    static int s_nCount;
    static IDirect3DVertexBuffer9* s_pQuadVB;
    static D3DVIEWPORT9 s_QuadViewport;
};
