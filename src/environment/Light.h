// Placed lights: point sources, spotlights and "camera positions" (stored
// viewpoints that light nothing). A light adds to the lighting of the
// objects near it through the shader binding's additional lights; with the
// shadow flag it also casts stencil shadows inside its own range sphere or
// cone. In night vision it shows a glowing halo, in the editors a small cone
// icon in the 3-D view and an icon on the planner map. Its position is the
// translation row of its world matrix, its axis (where a spotlight shines
// and the icon points) the third row.
//
// Lights live in one list from the oldest to the newest. Each owns its range
// marker (an ellipsoid of kind 4 that follows it, lending its shape to the
// shadow pass) and, for a spotlight, a cone of its own Range and Angle that
// the shadow pass draws into the stencil buffer.
#pragma once

#include "scene/objects/GameObject.h"

class CEllipsoid;
class IDirect3DTexture9;
struct HICON__;

class CLight : public CGameObject {
public:
    // Flags.
    static constexpr DWORD kFlagOn = 0x001;
    static constexpr DWORD kFlagHalo = 0x002;
    static constexpr DWORD kFlagIcon = 0x004;
    static constexpr DWORD kFlagPickable = 0x008;
    static constexpr DWORD kFlagEditable = 0x010;
    static constexpr DWORD kFlagMapHitTest = 0x020;
    static constexpr DWORD kFlagMapDrawn = 0x040;
    static constexpr DWORD kFlagSaved = 0x080;
    static constexpr DWORD kFlagShadows = 0x100;
    // Types.
    static constexpr int kKindPoint = 0;
    static constexpr int kKindSpot = 1;
    // A stored viewpoint: lights nothing, never one of an object's
    // additional lights.
    static constexpr int kKindCameraPosition = 2;
    static constexpr int kKindNotAdditional = kKindCameraPosition;
    static constexpr int kFalloffSquared = 0;
    static constexpr int kFalloffOuterEdge = 1;

    // The icon cone and each spotlight's volume cone.
    static constexpr UINT kConeVertices = 49;
    static constexpr UINT kConeIndices = 90;
    static constexpr float kIconRadius = 3.0f;
    // Resource ids: the planner map's icons.
    static constexpr int kMapIcon = 548;
    static constexpr int kMapIconSelected = 549;

    // Position, normal, one texture coordinate set: 32 bytes.
    struct LIGHTVERTEX {
        D3DXVECTOR3 p;
        D3DXVECTOR3 n;
        float tu, tv;
    };
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

    CLight(const D3DXMATRIX* pWorld, int nType, D3DCOLOR color, float fRange, float fConeAngle, DWORD dwFlags,
           int nFalloff);
    ~CLight() override;

    static CLight* GetFirstLight() { return s_pFirst; }
    CLight* GetNext() const { return m_pNextLight; }
    CLight* GetPrevious() const { return m_pPrevLight; }
    static int GetCount() { return s_nCount; }
    static void DeleteAll();
    // "Show lights": the light icons drawn, pickable and editable.
    static bool GetShowLights() { return s_bShowLights; }
    static void SetShowLights(bool bShow) { s_bShowLights = bShow; }
    // The scene element "Light"; an element without attributes gives an
    // inert light (no flags) at the origin.
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);

    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    int GetKind() const { return m_nType; }
    void SetKind(int nType) { m_nType = nType; }
    D3DCOLOR GetColor() const { return m_Color; }
    float GetRange() const { return m_fRange; }
    void SetRange(float fRange) { m_fRange = fRange; }
    // The full cone angle of a spotlight, in radians.
    float GetConeAngle() const { return m_fConeAngle; }
    void SetConeAngle(float fAngle) { m_fConeAngle = fAngle; }
    int GetFalloffType() const { return m_nFalloff; }
    void SetFalloffType(int nFalloff) { m_nFalloff = nFalloff; }
    // Set: lights objects only in view mode 1; clear: only in the others.
    bool GetViewModeOneOnly() const { return m_bViewModeOneOnly; }
    void SetViewModeOneOnly(bool bOnly) { m_bViewModeOneOnly = bOnly; }
    float GetCreationTime() const { return m_fCreationTime; }
    CEllipsoid* GetRangeMarker() const { return m_pRangeMarker; }
    // The spotlight's cone into the stencil buffer with depth-fail counting:
    // a pixel whose scene lies inside the cone ends with a non-zero value.
    void DrawLightVolume(IDirect3DDevice9* pDevice);
    // The range and angle the light's volume cone was last built from.
    float GetBuiltRange() const { return m_fBuiltRange; }
    float GetBuiltAngle() const { return m_fBuiltAngle; }
    IDirect3DVertexBuffer9* GetVolumeVertexBuffer() const { return m_pVolumeVB; }

    // The cone's geometry, radius r at distance h along +z from the apex.
    static void FillCone(float r, float h, LIGHTVERTEX* pVertices, WORD* pIndices);

    // Overrides.
    void RotateAndRaise(float fAngle, float fDz) override;
    int GetEditFlags() override;
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override {}
    void MoveTo(float x, float y) override;
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_LIGHT; }
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;
    void SetColor(D3DCOLOR color) override { m_Color = color; }
    // The planner map's icon of a light with flag 0x040; remembers where.
    void DrawOnMap(QPainter* pPainter, const int size[2], const float view[4]) override;

    // The class-wide device objects: textures, icon cone, halo quad.
    static HRESULT RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();
    static IDirect3DVertexBuffer9* GetIconVertexBuffer() { return s_pIconVB; }
    static IDirect3DIndexBuffer9* GetIconIndexBuffer() { return s_pIconIB; }
    // Every light's map icon, from the oldest.
    static void DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4]);
    POINT GetMapPosition() const { return m_ptMap; }

private:
    void LinkAtTail();
    void Unlink();
    static void LoadIcons();
    void RebuildVolume();
    void ReleaseVolume();
    HRESULT BuildVolume(IDirect3DDevice9* pDevice);
    void DrawIcon(IDirect3DDevice9* pDevice);
    bool IsHiddenFromCamera(const D3DXVECTOR3& eye);

    CLight* m_pPrevLight = nullptr;
    CLight* m_pNextLight = nullptr;
    DWORD m_dwFlags;
    int m_nType;
    float m_fConeAngle;
    float m_fRange;
    float m_fBuiltAngle;
    float m_fBuiltRange;
    D3DCOLOR m_Color;
    int m_nFalloff;
    float m_fCreationTime;
    POINT m_ptMap{0, 0};
    bool m_bViewModeOneOnly = false;
    CEllipsoid* m_pRangeMarker = nullptr;
    IDirect3DVertexBuffer9* m_pVolumeVB = nullptr;
    IDirect3DIndexBuffer9* m_pVolumeIB = nullptr;

    static CLight* s_pFirst;
    static CLight* s_pLast;
    static int s_nCount;
    static bool s_bShowLights;
    static HICON__* s_hIcon;
    static HICON__* s_hSelectedIcon;
    static IDirect3DTexture9* s_pIconTexture;
    static IDirect3DTexture9* s_pSelectedIconTexture;
    static IDirect3DTexture9* s_pHaloTexture;
    static IDirect3DVertexBuffer9* s_pIconVB;
    static IDirect3DIndexBuffer9* s_pIconIB;
    static IDirect3DVertexBuffer9* s_pHaloVB;
};
