// The sky drawn behind everything else of a view, one per program: a dome
// textured with the sky picture, a flat polar cap that hides the picture's
// pinching at the zenith, and a skyline band in the fog or skyline colour
// that covers the horizon and fades into the sky above it. The dome is
// centred on the current camera and keeps its heading while the camera
// turns; it ignores depth, so it always lies behind everything else. Drawn
// after the opaque scene instead, it fills only what the scene left at the
// far depth, which looks the same and spares the covered pixels.
#pragma once

#include "scene/objects/GameObject.h"

#include <vector>

class CHorizon : public CGameObject {
public:
    static constexpr int kDomeVertices = 126;
    static constexpr int kDomeIndices = 600;
    static constexpr int kSkylineVertices = 84;
    static constexpr int kSkylineIndices = 360;
    static constexpr int kPolarVertices = 22;
    static constexpr int kPolarSize = 128;

    explicit CHorizon(int nSkyBitmap);
    ~CHorizon() override;

    static CHorizon* GetHorizon() { return s_pHorizon; }
    // Nothing when there is no horizon or no device.
    static void RenderHorizon();
    // Whether the horizon can be drawn behind an opaque scene: it exists and
    // is complete (an incomplete one clears the view, which must come first).
    static bool CanRenderBehindScene();
    // The horizon where the depth is still the far one, for
    // CGameObject::RenderAll after the opaque objects.
    static void RenderHorizonBehindScene();
    // The states the horizon leaves for the scene drawn after it.
    static void SetSceneStates(IDirect3DDevice9* pDevice);
    // The sky picture's resource number; 0 when there is no horizon.
    static int GetSkyBitmap();
    // Nothing when there is no horizon; rebuilds only the sky and polar
    // textures.
    static void SetSkyBitmap(int nSkyBitmap);

    // The camera's view and projection are already on the device. A horizon
    // missing any of its textures or buffers clears the view to the sky
    // colour instead.
    void Draw(IDirect3DDevice9* pDevice, bool bBehindScene = false);

    // The polar cap's picture from a sky picture (pixels 0xAARRGGBB, top row
    // first): kPolarSize rows counted from the bottom, each texel 0x00RRGGBB.
    static std::vector<DWORD> SamplePolarImage(const DWORD* pSky, int nWidth, int nHeight);
    // The texture stages the horizon draws with.
    static void SetTextureStages(IDirect3DDevice9* pDevice);

    // Everything the horizon builds on the device; null until built.
    struct DeviceObjects {
        IDirect3DTexture9* pSkyTexture = nullptr;
        IDirect3DTexture9* pPolarTexture = nullptr;
        IDirect3DTexture9* pFogTexture = nullptr;
        IDirect3DTexture9* pSkylineTexture = nullptr;
        IDirect3DVertexBuffer9* pDomeVB = nullptr;
        IDirect3DIndexBuffer9* pDomeIB = nullptr;
        IDirect3DVertexBuffer9* pSkylineVB = nullptr;
        IDirect3DIndexBuffer9* pSkylineIB = nullptr;
        IDirect3DVertexBuffer9* pPolarVB = nullptr;
    };
    const DeviceObjects& GetDeviceObjects() const { return m_objects; }

    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9*) override {}
    // Builds every device object that is still missing; the first failure
    // shows its message and stops.
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    bool IsComplete() const;
    void SetEmissive(IDirect3DDevice9* pDevice, float r, float g, float b);
    void SetDomeMaterial(IDirect3DDevice9* pDevice);
    void SetSkylineMaterial(IDirect3DDevice9* pDevice);
    HRESULT CreateSkyTexture(IDirect3DDevice9* pDevice);
    HRESULT CreateSkylineTexture(IDirect3DDevice9* pDevice, int nResource, IDirect3DTexture9** ppTexture,
                                 const char* pMessage);
    HRESULT CreatePolarTexture(IDirect3DDevice9* pDevice);
    HRESULT CreateDome(IDirect3DDevice9* pDevice);
    HRESULT CreateSkyline(IDirect3DDevice9* pDevice);
    HRESULT CreatePolarCap(IDirect3DDevice9* pDevice);

    DeviceObjects m_objects;
    int m_nSkyBitmap;

    static CHorizon* s_pHorizon;
};
