// The speedometer in the lower-right corner of the back buffer: a dial
// from 0 to 120 whose red needle sweeps 270 degrees with the local
// player's vehicle speed as a share of its top speed. Shown only in game
// mode 0 while a player vehicle exists; added to the picture.
#pragma once

#include "scene/objects/GameObject.h"
#include "view/ScreenQuad.h"

class CSpeedometer : public CGameObject {
public:
    static constexpr float kTopValue = 120.0f;

    CSpeedometer();
    ~CSpeedometer() override;

    // A dial value, 0 at the top speed's standstill to 120 at top speed;
    // not clamped, so a faster vehicle turns the needle past 120.
    void SetSpeed(float fValue);
    float GetShownValue() const { return m_fShownValue; }
    const QUADLAYOUT& GetLayout() const { return m_Layout; }
    // The needle's turn for a dial value, radians counter-clockwise.
    static float NeedleAngle(float fValue);

    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    IDirect3DVertexBuffer9* m_pDialVB = nullptr;
    IDirect3DVertexBuffer9* m_pNeedleVB = nullptr;
    IDirect3DTexture9* m_pTexture = nullptr;
    // 120 at first, so the first other value lays the needle out.
    float m_fShownValue = kTopValue;
    QUADLAYOUT m_Layout{};
};
