// Ellipsoid markers: translucent shapes that show a photo-op's sector, an
// RF source's footprint, volumes around aircraft and the camera's pivot; a
// light's range marker is never drawn but lends its shape to the shadow
// pass's stencil.
//
// A marker is a unit sphere scaled by three radii, or a vertical slice of it
// between two bearings (radians about the world z axis, counter-clockwise
// from +x). All markers share one sphere's buffers and the pivot texture; a
// slice keeps a vertex buffer of its own. The vertex stage may run a shader
// of ours instead of the fixed-function lighting; the shader dialog swaps it
// (and an optional pixel shader) for ones read from files.
#pragma once

#include "scene/objects/GameObject.h"

class ID3DXConstantTable;
class IDirect3DTexture9;
class IDirect3DVertexShader9;
class IDirect3DPixelShader9;

class CEllipsoid : public CGameObject {
public:
    static constexpr int kKindVolume = 0;
    static constexpr int kKindFootprint = 1;
    static constexpr int kKindAircraft = 2;
    static constexpr int kKindPivot = 3;
    static constexpr int kKindLightRange = 4;

    // One vertex of the shared sphere or a slice: position, normal, texture.
    struct VERTEX {
        D3DXVECTOR3 p;
        D3DXVECTOR3 n;
        float tu, tv;
    };
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
    static constexpr UINT kSphereVertices = 302;
    static constexpr UINT kSliceVertices = 332;
    static constexpr UINT kIndices = 1806;
    static constexpr UINT kSphereTriangles = 576;
    static constexpr UINT kSliceTriangles = 602;

    CEllipsoid(float fRadius, int nKind, CGameObject* pOwner);
    CEllipsoid(const D3DXVECTOR3& vRadii, int nKind, CGameObject* pOwner);
    CEllipsoid(const D3DXMATRIX* pWorld, const D3DXVECTOR3& vRadii, int nKind, CGameObject* pOwner);
    // A footprint (kind 1) between two bearings; an end below the start is
    // taken a turn later. A span of a whole turn or more is a full ellipsoid.
    CEllipsoid(float fRadius, float fStartAngle, float fEndAngle);
    ~CEllipsoid() override;

    // The camera's pivot marker (the first of kind 3), or null.
    static CEllipsoid* FindPivot();
    static CEllipsoid* GetFirst() { return s_pFirst; }
    // Whether the marker is still in the list; safe with a deleted one.
    static bool IsLive(const CEllipsoid* pEllipsoid);
    CEllipsoid* GetNextEllipsoid() const { return m_pNextEllipsoid; }
    static int GetShowPivot() { return s_nShowPivot; }
    static void SetShowPivot(int nShow) { s_nShowPivot = nShow; }

    void SetEnabled(int nOn);
    int GetEnabled() const { return m_nEnabled; }
    void GetRadii(D3DXVECTOR3* pOut) const { *pOut = m_vRadii; }
    void SetRadii(const D3DXVECTOR3* pRadii) { m_vRadii = *pRadii; }
    void SetRadius(float fRadius) { m_vRadii = D3DXVECTOR3(fRadius, fRadius, fRadius); }
    void SetPosition(const D3DXVECTOR3* pPosition);
    void SetGroundPosition(float x, float y);
    int GetKind() const { return m_nKind; }
    CGameObject* GetOwner() const { return m_pOwner; }
    float GetStartAngle() const { return m_fStartAngle; }
    float GetEndAngle() const { return m_fEndAngle; }
    int IsSlice() const { return m_nSlice; }
    float GetStartTime() const { return m_fStartTime; }
    IDirect3DVertexBuffer9* GetSliceVertexBuffer() const { return m_pSliceVB; }

    // The material a marker of this kind draws with now (the pivot's fades).
    D3DMATERIAL9 KindMaterial() const;

    // Draws the shape into the stencil buffer with depth-fail counting: a
    // pixel whose scene lies inside the ellipsoid ends with a non-zero value.
    void RenderStencilVolume();

    OBJECTTYPE GetType() override { return OBJTYPE_ELLIPSOID; }
    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override;
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

    // The class-wide device objects: shared buffers, pivot texture, shaders.
    static HRESULT RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();
    static IDirect3DVertexBuffer9* GetSharedVertexBuffer() { return s_pVB; }
    static IDirect3DIndexBuffer9* GetSharedIndexBuffer() { return s_pIB; }
    static IDirect3DTexture9* GetPivotTexture() { return s_pPivotTexture; }
    static int GetUseVertexShader() { return s_nUseVertexShader; }
    static int GetUsePixelShader() { return s_nUsePixelShader; }

    // The shader dialog, made once and shown.
    static void ShowShaderDialog();
    // The dialog's four buttons: a file's shader replaces the current one,
    // or a stage returns to the fixed function.
    static void LoadVertexShaderFile(const char* pszPath);
    static void LoadPixelShaderFile(const char* pszPath);
    static void UseDefaultVertexShader() { s_nUseVertexShader = 0; }
    static void UseDefaultPixelShader() { s_nUsePixelShader = 0; }

    // The sphere's geometry, written into buffers of kSliceVertices
    // vertices and kIndices indices. With bSlice false only the sphere's
    // 302 vertices are written.
    static void FillVertices(VERTEX* pVertices, float fStart, float fEnd, bool bSlice);
    static void FillIndices(WORD* pIndices);

private:
    void Start(int nKind, CGameObject* pOwner);
    HRESULT CreateSliceVertexBuffer(IDirect3DDevice9* pDevice);
    void ReleaseSliceVertexBuffer();
    void BindGeometry(IDirect3DDevice9* pDevice) const;
    void DrawShape(IDirect3DDevice9* pDevice) const;
    static HRESULT CreateSharedBuffers(IDirect3DDevice9* pDevice);
    static HRESULT CreatePivotTexture(IDirect3DDevice9* pDevice);
    static void CompileResourceVertexShader(IDirect3DDevice9* pDevice);

    CEllipsoid* m_pPrevEllipsoid = nullptr;
    CEllipsoid* m_pNextEllipsoid = nullptr;
    IDirect3DVertexBuffer9* m_pSliceVB = nullptr;
    D3DXVECTOR3 m_vRadii{0, 0, 0};
    int m_nEnabled = 1;
    int m_nKind = 0;
    CGameObject* m_pOwner = nullptr;
    float m_fStartTime = 0;
    float m_fStartAngle = 0;
    float m_fEndAngle = 0;
    int m_nSlice = 0;

    static CEllipsoid* s_pFirst;
    static CEllipsoid* s_pLast;
    static int s_nShowPivot;
    static IDirect3DVertexBuffer9* s_pVB;
    static IDirect3DIndexBuffer9* s_pIB;
    static IDirect3DTexture9* s_pPivotTexture;
    static IDirect3DVertexShader9* s_pVertexShader;
    static ID3DXConstantTable* s_pConstantTable;
    static int s_nUseVertexShader;
    static IDirect3DPixelShader9* s_pPixelShader;
    static ID3DXConstantTable* s_pPixelConstantTable;
    static int s_nUsePixelShader;
};
