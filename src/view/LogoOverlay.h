// A small logo square in the bottom-right corner of the back buffer, made
// with the application. It keeps its texture and quad but is not shown:
// nothing queues it for the transparent pass.
#pragma once

#include "scene/objects/GameObject.h"
#include "view/ScreenQuad.h"

class CLogoOverlay : public CGameObject {
public:
    CLogoOverlay();
    ~CLogoOverlay() override;

    const QUADLAYOUT& GetLayout() const { return m_Layout; }

    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9*) override {}
    // Adds the logo to the picture, for whoever queues it.
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DTexture9* m_pTexture = nullptr;
    QUADLAYOUT m_Layout{};
};
