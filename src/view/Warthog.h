// The cockpit instrument panel: a full-screen image of an aircraft's panel
// with a clear windscreen, and a second image for night vision, drawn over
// the main camera's view. Made and removed by "Show HUD"; its two images
// are chosen with "Select image..." and kept in section "Warthog".
#pragma once

#include "scene/objects/GameObject.h"

#include <string>

class CWarthog : public CGameObject {
public:
    // The panel; one that exists is returned unchanged. The frame is levelled
    // and lifted 50 units above the ground below it.
    static CWarthog* Create(const D3DXMATRIX* pFrame);
    static void Destroy();
    static CWarthog* GetWarthog() { return s_pWarthog; }
    // Asks for the day and the night image; a cancel of either keeps both.
    static void SelectImages();

    const D3DXMATRIX* GetPanelMatrix() const { return &m_matPanel; }

    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    explicit CWarthog(const D3DXMATRIX* pPanel);
    ~CWarthog() override;

    // Sizes the quad to the target's share c of the back buffer's height.
    void FitQuad(float c);

    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DTexture9* m_pHudTexture = nullptr;
    IDirect3DTexture9* m_pNodTexture = nullptr;
    // The images' failure last shown, said again only when it changes.
    std::string m_strFailureShown;
    D3DXMATRIX m_matPanel;
    float m_fZoom = 1.0f;
    float m_fLastZoom = 1.0f;
    float m_fLastTargetRatio = 1.0f;

    static CWarthog* s_pWarthog;
};
