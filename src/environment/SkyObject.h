// Small billboards far out in the sky, drawn additively after the horizon and
// behind everything nearer: the sun disc (kind 1), where the scene's light
// comes from, and markers (kind 2) at random low elevations whose brightness
// pulses once a real second; the markers show only in the Monochrome scheme,
// the sun in every other.
#pragma once

#include "scene/objects/GameObject.h"

class CSkyObject : public CGameObject {
public:
    static constexpr int kSun = 1;
    static constexpr int kMarker = 2;

    CSkyObject(int nKind, float fDistance);
    ~CSkyObject() override;

    void DeleteDeviceObjects() override;
    void FrameMove() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    // Places the quad facing the camera and queues it behind everything.
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

    int GetKind() const { return m_nKind; }
    float GetPhase() const { return m_fPhase; }
    // The direction from the object towards the camera for a marker.
    const D3DXMATRIX* GetOrientation() const { return &m_matOrientation; }
    static IDirect3DTexture9* GetSharedTexture() { return s_pTexture; }

private:
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    D3DXMATRIX m_matOrientation;
    int m_nKind;
    float m_fDistance;
    float m_fPhase;

    static int s_nCount;
    static IDirect3DTexture9* s_pTexture;
};
