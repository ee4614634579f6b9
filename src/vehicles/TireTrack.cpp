/*
 * Draws a ground mark as one alpha-blended quad whose opacity falls linearly to nothing. The
 * constructor takes size and place from the frame and notes the birth time; FrameMove derives the
 * opacity from the age and writes it into the material, from which Render fades the texture.
 * Texture, vertex buffer and declaration are static and shared by all marks, so
 * RestoreStaticDeviceObjects must have succeeded before a mark is drawn, and invalidating them
 * through one mark takes them from the others as well.
 */
#include "vehicles/TireTrack.h"

#include "app/log/Log.h"
#include "platform/d3dx/D3DX.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "resources/RaceTextures.h"
#include "scene/render/ShaderParameters.h"
#include "vehicles/EffectDevice.h"
#include "view/Camera.h"
#include "view/TextureStageDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstring>

float CTireTrack::s_fLifetime = 1.95f;
int CTireTrack::s_nCount = 0;
IDirect3DTexture9* CTireTrack::s_pTexture = nullptr;
IDirect3DVertexBuffer9* CTireTrack::s_pVB = nullptr;
IDirect3DVertexDeclaration9* CTireTrack::s_pDeclaration = nullptr;

namespace {

constexpr const char* kTireTrackRestoreCaption = "CTireTrack::RestoreDeviceObjects()";
constexpr DWORD kTireTrackFVF = D3DFVF_XYZ | D3DFVF_TEX1;

struct TRACKVERTEX {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(TRACKVERTEX) == 20, "the track quad draws with a 20-byte stride");

// A little above the ground so the mark is not lost in it.
constexpr TRACKVERTEX kQuad[4] = {
    {-0.5f, -0.5f, 0.1f, 0, 0}, {0.5f, -0.5f, 0.1f, 1, 0}, {0.5f, 0.5f, 0.1f, 1, 1}, {-0.5f, 0.5f, 0.1f, 0, 1}};

// Length of the axis in row r, which is the scale the matrix applies along that axis.
float RowLength(const D3DXMATRIX& m, int r)
{
    return std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]);
}

} // namespace

CTireTrack::CTireTrack(const D3DXMATRIX* pFrame, float fIntensity)
    : CGameObject(0xFF000000), m_fIntensity(fIntensity), m_fBirthTime(GetTime()),
      m_fPeakOpacity(std::clamp(fIntensity * 0.5f, 0.0f, 1.0f))
{
    ++s_nCount;
    *GetWorldMatrix() = *pFrame;
    // Half the diagonal of the scaled quad.
    const float a = RowLength(*pFrame, 0) / 2, b = RowLength(*pFrame, 1) / 2;
    // For rows of length 2 and 1 the halves are 1 and 0.5, giving a radius of about 1.118 for the
    // view test.
    m_fRadius = std::sqrt(a * a + b * b);
    m_vCentre = D3DXVECTOR3(pFrame->_41, pFrame->_42, pFrame->_43);
    D3DMATERIAL9* m = GetMaterial();
    // With everything but the emissive colour cleared, scene lights add nothing to the mark's
    // colour; the alpha is set separately below.
    std::memset(m, 0, sizeof *m);
    m->Emissive = {1, 1, 1, 1};
    SetOpacity(m_fPeakOpacity);
}

// The shared device objects stay when the last mark goes; InvalidateStaticDeviceObjects is what
// releases them.
CTireTrack::~CTireTrack() { --s_nCount; }

void CTireTrack::SetOpacity(float fOpacity)
{
    D3DMATERIAL9* m = GetMaterial();
    m->Diffuse.a = m->Ambient.a = m->Emissive.a = fOpacity;
}

void CTireTrack::FrameMove()
{
    const float fAge = GetTime() - m_fBirthTime;
    // A lifetime of 0 always ends here, as the age is then at least 0, so the division below never
    // sees a zero. The object no longer exists after the delete.
    if (fAge >= s_fLifetime) {
        delete this;
        return;
    }
    // With a lifetime of 1.95 and a peak of 0.5, a mark aged 0.975 seconds is at half its life and
    // gets 0.25.
    SetOpacity((1 - fAge / s_fLifetime) * m_fPeakOpacity);
}

void CTireTrack::Render(IDirect3DDevice9* pDevice)
{
    if (raceeffects::IsLowResolutionView() || !IsSphereInView(&m_vCentre, m_fRadius))
        return;
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // The mark is still tested against the depth buffer but leaves no depth of its own, so
    // overlapping marks do not hide one another.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetTexture(0, s_pTexture);
    // Faded through the material's alpha, whatever the terrain left.
    ModulateTextureByVertexColour(pDevice);
    pDevice->SetStreamSource(0, s_pVB, 0, sizeof(TRACKVERTEX));
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    ID3DXEffect* pNight = GetNightVisionEffect();
    // Night vision draws through the effect, which takes the vertex layout from the declaration;
    // without a loaded effect the mark falls back to the fixed pipeline and its FVF.
    if (pCamera && pCamera->GetViewMode() == CCamera::kViewModeNightVision && pNight) {
        pDevice->SetVertexDeclaration(s_pDeclaration);
        SetShaderParameters(GetMaterial(), GetWorldMatrix(), GetScaleMatrix(), nullptr, pNight, m_fRadius, nullptr);
        raceeffects::DrawWithTechnique(pNight, raceeffects::VersionedTechnique(pDevice, "Default_1_1", "Default_2_0"),
                                       [&] { DrawQuad(pDevice); });
    } else {
        pDevice->SetFVF(kTireTrackFVF);
        pDevice->SetVertexShader(nullptr);
        pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
        pDevice->SetMaterial(GetMaterial());
        DrawQuad(pDevice);
    }
    // The early return above comes before the first state change, so these resets are needed only
    // on this path. Blend factors, texture and stream source stay as set here.
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

void CTireTrack::DrawQuad(IDirect3DDevice9* pDevice) { pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2); }

// Creates whichever shared object is still null, so a call for each mark does the work only once.
// A texture or vertex buffer failure ends the call with its error code.
HRESULT CTireTrack::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return E_FAIL;
    if (!s_pTexture) {
        const HRESULT hr = D3DXCreateTextureFromResourceA(pDevice, nullptr, TireTrackTextureResource(), &s_pTexture);
        if (FAILED(hr)) {
            s_pTexture = nullptr;
            return raceeffects::Fail(hr, "Failed to create tire track texture", kTireTrackRestoreCaption);
        }
    }
    if (!s_pVB) {
        const HRESULT hr = raceeffects::CreateFilledVertexBuffer(pDevice, kQuad, sizeof kQuad, kTireTrackFVF, &s_pVB,
                                                                 "Failed to create vertex buffer",
                                                                 "Failed to lock vertex buffer",
                                                                 kTireTrackRestoreCaption);
        if (FAILED(hr))
            return hr;
    }
    if (!s_pDeclaration) {
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            D3DDECL_END()};
        if (FAILED(pDevice->CreateVertexDeclaration(elements, &s_pDeclaration))) {
            SafeRelease(s_pDeclaration);
            LogPrint("FAILURE: Tire track CreateVertexDeclaration().");
        }
    }
    return S_OK;
}

void CTireTrack::InvalidateStaticDeviceObjects()
{
    SafeRelease(s_pVB);
    SafeRelease(s_pTexture);
    SafeRelease(s_pDeclaration);
}
