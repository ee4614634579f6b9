// The compass in the lower-left corner of whatever is being rendered: a
// card that turns with the current camera's heading under a fixed needle,
// added to the picture. One per program; hidden while the range finder or
// the cockpit panel exists.
#pragma once

#include "scene/objects/GameObject.h"
#include "view/ScreenQuad.h"

class CCompass : public CGameObject {
public:
    CCompass();
    ~CCompass() override;

    static bool IsShown() { return s_bShown; }
    // Returns the previous flag.
    static bool SetShown(bool bShown);
    static CCompass* GetCompass() { return s_pCompass; }

    // Lays both quads out for the current render target and turns the card
    // by the camera's heading.
    void SetHeading(const D3DXMATRIX* pCameraMatrix);
    const QUADLAYOUT& GetLayout() const { return m_Layout; }
    float GetHeading() const { return m_fHeading; }

    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    // The square for a target of the given size; false without a target.
    bool LayOut(IDirect3DDevice9* pDevice);

    IDirect3DVertexBuffer9* m_pCardVB = nullptr;
    IDirect3DVertexBuffer9* m_pNeedleVB = nullptr;
    IDirect3DTexture9* m_pTexture = nullptr;
    float m_fHeading = 0.0f;
    QUADLAYOUT m_Layout{};
    // The target the layout was made for: a new size lays out again even
    // when the heading stays.
    float m_fTargetWidth = 0.0f;
    float m_fTargetHeight = 0.0f;

    static CCompass* s_pCompass;
    static bool s_bShown;
};
