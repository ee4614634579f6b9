/*
 * Keeps two quads over the same square, a fixed dial and a needle that is laid out again whenever
 * the speed changes. RestoreDeviceObjects builds both; after that Render turns the needle and
 * queues the draw, and RenderTransparent adds both to the picture. The layout has to be known
 * before SetSpeed runs, because each turn starts from it.
 */
#include "view/Speedometer.h"

#include "platform/math/Pi.h"
#include "resources/InstrumentTextures.h"
#include "vehicles/Vehicle.h"
#include "view/ViewReadouts.h"

namespace {

constexpr const char* kSpeedometerRestoreCaption = "CSpeedometer::RestoreDeviceObjects()";
constexpr D3DCOLOR kNeedleColor = D3DCOLOR_ARGB(255, 255, 0, 0);
constexpr D3DCOLOR kDialColor = D3DCOLOR_ARGB(255, 255, 255, 255);

} // namespace

CSpeedometer::CSpeedometer() : CGameObject(0xFFFFFFFF) {}

CSpeedometer::~CSpeedometer()
{
    // The base destructor can no longer reach this override, so it is called here.
    DeleteDeviceObjects();
}

float CSpeedometer::NeedleAngle(float fValue)
{
    // 0 gives 135 degrees to the left of upright, 60 gives 0 and 120 gives 135 to the right; 90
    // gives 67.5 to the right.
    return 3 * kPi / 4 - fValue * (3 * kPi / 2) / kTopValue;
}

HRESULT CSpeedometer::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    const D3DSURFACE_DESC* pDesc = GetBackBufferDesc();
    // The needle buffer stands for the whole set: while it exists, nothing is built again.
    if (m_pNeedleVB || !pDevice || !pDesc)
        return S_OK;
    m_Layout = SpeedometerLayout(float(pDesc->Width), float(pDesc->Height));
    if (!m_pTexture)
        CreateOverlayTexture(pDevice, SpeedometerResource(), &m_pTexture);
    SCREENVERTEX quad[4];
    // Unturned, as a needle pointing up; the next value other than the
    // shown one turns it.
    MakeTurnedQuad(quad, m_Layout, 0.0f, kNeedleColor, 0.5f, 1.0f);
    HRESULT hr = CreateQuadBuffer(pDevice, 0, quad, &m_pNeedleVB, "Failed to create speedometer needle vertex buffer",
                                  "Failed to lock speedometer needle vertex buffer", kSpeedometerRestoreCaption);
    if (FAILED(hr))
        return hr;
    // One texture holds both pictures, the dial in its left half and the needle in its right.
    MakeTurnedQuad(quad, m_Layout, 0.0f, kDialColor, 0.0f, 0.5f);
    hr = CreateQuadBuffer(pDevice, D3DUSAGE_DYNAMIC, quad, &m_pDialVB, "Failed to create speedometer dial vertex buffer",
                          "Failed to lock speedometer dial vertex buffer", kSpeedometerRestoreCaption);
    // The rebuilt needle points up, which is the dial's 60: lay it out at
    // the next value whatever was shown before.
    m_fShownValue = kTopValue / 2;
    return hr;
}

void CSpeedometer::DeleteDeviceObjects()
{
    // Clearing the pointers is what lets the next RestoreDeviceObjects build everything again.
    ReleaseAll(&m_pDialVB, &m_pNeedleVB, &m_pTexture);
}

void CSpeedometer::SetSpeed(float fValue)
{
    // An unchanged speed costs no lock. The value is stored only after a successful write, so a
    // failed one is tried again on the next call.
    if (fValue == m_fShownValue)
        return;
    SCREENVERTEX quad[4];
    MakeTurnedQuad(quad, m_Layout, NeedleAngle(fValue), kNeedleColor, 0.5f, 1.0f);
    // A failed lock leaves the previous picture.
    if (WriteQuadBuffer(m_pNeedleVB, quad))
        m_fShownValue = fValue;
}

void CSpeedometer::Render(IDirect3DDevice9*)
{
    CVehicle* pVehicle = CVehicle::GetPlayerVehicle(true);
    if (!pVehicle || GetGameMode() != 0)
        return;
    // Half the top speed gives 60, the needle straight up.
    SetSpeed(pVehicle->GetForwardSpeedRatio() * kTopValue);
    QueueTransparent(0.0f);
}

void CSpeedometer::RenderTransparent(IDirect3DDevice9* pDevice)
{
    DrawAdditiveQuads(pDevice, m_pTexture, m_pNeedleVB, m_pDialVB);
}
