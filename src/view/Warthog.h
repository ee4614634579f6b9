// The cockpit panel overlay of the close-air-support trainer.
//
// First version: the single overlay at its start pose, as the commands
// switch it; the panel's drawing and its texture dialog come with the
// overlay's work.
#pragma once

#include "scene/GameObject.h"

class CWarthog : public CGameObject {
public:
    static CWarthog* Create(const D3DXMATRIX* pStart);
    static void Destroy();
    static CWarthog* GetWarthog() { return s_pWarthog; }
    // Asks for the panel's texture file; nothing to ask with yet.
    static void SelectHudTexture() {}

    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    explicit CWarthog(const D3DXMATRIX* pStart);
    ~CWarthog() override;

    static CWarthog* s_pWarthog;
};
