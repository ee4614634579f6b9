// The horizon drawn behind everything else of a view, one per program.
//
// First version: the single object, refusing a second, the number of its
// sky picture (which the lighting controls and the scene file's lighting
// section change and read back), and a horizon that fills the view with a
// plain sky colour so that every frame starts from a known picture; the sky
// dome, its polar cap and the skyline band come with the sky work.
#pragma once

#include "scene/GameObject.h"

class CHorizon : public CGameObject {
public:
    // The sky colour this version fills the view with.
    static constexpr D3DCOLOR kPlainSkyColor = 0xFF4060A0;

    explicit CHorizon(int nSkyBitmap);
    ~CHorizon() override;

    static CHorizon* GetHorizon() { return s_pHorizon; }
    // Nothing when there is no horizon or no device.
    static void RenderHorizon();
    // The sky picture's resource number; 0 when there is no horizon.
    static int GetSkyBitmap();
    // Nothing when there is no horizon.
    static void SetSkyBitmap(int nSkyBitmap);

    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    int m_nSkyBitmap;

    static CHorizon* s_pHorizon;
};
