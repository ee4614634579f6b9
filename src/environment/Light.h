// Placed lights. So far what the shader binding asks of them: the list in
// creation order, whether a light is on, its kind, colour, range, cone,
// falloff and view-mode flag, and its position and direction (the
// translation and third rows of its world matrix).
#pragma once

#include "scene/GameObject.h"

class CLight : public CGameObject {
public:
    static constexpr DWORD kFlagOn = 0x1;
    static constexpr int kKindSpot = 1;
    // Lights the scene's own way; never one of an object's additional lights.
    static constexpr int kKindNotAdditional = 2;
    static constexpr int kFalloffSquared = 0;
    static constexpr int kFalloffOuterEdge = 1;

    CLight(const D3DXMATRIX* pWorld, DWORD dwFlags, D3DCOLOR color, float fRange, float fConeAngle, int nType,
           CGameObject* pOwner);
    ~CLight() override;

    static CLight* GetFirstLight() { return s_pFirst; }
    CLight* GetNext() const { return m_pNextLight; }
    static void DeleteAll();
    // "Show lights": the light icons drawn and pickable.
    static bool GetShowLights() { return s_bShowLights; }
    static void SetShowLights(bool bShow) { s_bShowLights = bShow; }
    // The scene element "Light". Placed lights are not read yet: the element
    // is skipped (the scene file logs that once per load).
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);

    DWORD GetFlags() const { return m_dwFlags; }
    int GetKind() const { return m_nType; }
    D3DCOLOR GetColor() const { return m_Color; }
    float GetRange() const { return m_fRange; }
    // The full cone angle of a spotlight, in radians.
    float GetConeAngle() const { return m_fConeAngle; }
    int GetFalloffType() const { return m_nFalloff; }
    void SetFalloffType(int nFalloff) { m_nFalloff = nFalloff; }
    // Set: lights objects only in view mode 1; clear: only in the others.
    bool GetViewModeOneOnly() const { return m_bViewModeOneOnly; }
    void SetViewModeOneOnly(bool bOnly) { m_bViewModeOneOnly = bOnly; }

    OBJECTTYPE GetType() override { return OBJTYPE_LIGHT; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9* pDevice) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override { return S_OK; }

private:
    CLight* m_pPrevLight = nullptr;
    CLight* m_pNextLight = nullptr;
    DWORD m_dwFlags;
    D3DCOLOR m_Color;
    float m_fRange;
    float m_fConeAngle;
    int m_nType;
    CGameObject* m_pOwner;
    int m_nFalloff = kFalloffSquared;
    bool m_bViewModeOneOnly = false;

    static CLight* s_pFirst;
    static bool s_bShowLights;
    static CLight* s_pLast;
};
