// Drawing an explosion voxel: each kind places its square from the atlas in
// its own way (an upright glow turned to the camera, a streak along a
// spark's flight, camera-facing smoke and flames), and the opacity follows
// its life. Smoke subtracts its white lit colour from the texture: black.
#include "environment/ExplosionVoxel.h"

#include "app/log/Log.h"
#include "environment/VoxelDrawing.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "resources/VoxelTextures.h"
#include "scene/math/MathUtil.h"
#include "scene/render/ShaderParameters.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kExplosionStaticCaption = "CExplosionVoxel::RestoreStaticDeviceObjects()";
// The format, ATLASVERTEX and the vertex declaration below describe the same 20 bytes, position at
// 0 and texture coordinates at 12, and have to change together.
constexpr DWORD kAtlasFVF = D3DFVF_XYZ | D3DFVF_TEX1;

struct ATLASVERTEX {
    float x, y, z;
    float u, v;
};

// One square of the atlas: its half side and its quarter of the texture.
struct AtlasSquare {
    // With a half side of 1 the voxel's size acts as half the drawn side; the spark's 0.5 makes
    // its sizes full length and width.
    float h;
    float left, right, top, bottom;
    const char* pszCreateFailure;
    const char* pszLockFailure;
};

// In the order of the voxel kinds: glow, spark, smoke, flame.
const AtlasSquare kSquares[4] = {
    {1.0f, 0.5f, 1.0f, 0.0f, 0.5f, "Failed to create glow vertex buffer", "Failed to lock glow vertex buffer"},
    {0.5f, 0.5f, 1.0f, 0.0f, 0.5f, "Failed to create spark vertex buffer", "Failed to lock spark vertex buffer"},
    {1.0f, 0.0f, 0.5f, 0.5f, 1.0f, "Failed to create smoke vertex buffer", "Failed to lock smoke vertex buffer"},
    {1.0f, 0.0f, 0.5f, 0.0f, 0.5f, "Failed to create flame vertex buffer", "Failed to lock flame vertex buffer"},
};

// The buffers are made in the order spark, glow, smoke, flame.
const int kMakingOrder[4] = {CExplosionVoxel::kSpark, CExplosionVoxel::kGlow, CExplosionVoxel::kSmoke,
                             CExplosionVoxel::kFlame};

// The box holds up the caller until it is dismissed; the code is then passed through so that the
// caller can return it directly.
HRESULT FailExplosionStatic(const char* pszText, HRESULT hr)
{
    MessageBox(nullptr, pszText, kExplosionStaticCaption, MB_OK);
    return hr;
}

// A buffer in the default pool has to be released before the device can be reset, which is why the
// squares are made again at a restore. On failure the pointer must end up null, or the next
// restore would take the buffer as made.
HRESULT MakeSquare(IDirect3DDevice9* pDevice, const AtlasSquare& s, IDirect3DVertexBuffer9** ppVB)
{
    HRESULT hr = pDevice->CreateVertexBuffer(4 * sizeof(ATLASVERTEX), 0, kAtlasFVF, D3DPOOL_DEFAULT, ppVB, nullptr);
    if (FAILED(hr)) {
        *ppVB = nullptr;
        return FailExplosionStatic(s.pszCreateFailure, hr);
    }
    ATLASVERTEX* v = nullptr;
    if (FAILED(hr = (*ppVB)->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        voxel::Release(*ppVB);
        return FailExplosionStatic(s.pszLockFailure, hr);
    }
    // The corners run round the edge from the upper left, as a fan of two triangles needs. Texture
    // v grows downward, so the top goes with positive y.
    v[0] = {-s.h, s.h, 0, s.left, s.top};
    v[1] = {s.h, s.h, 0, s.right, s.top};
    v[2] = {s.h, -s.h, 0, s.right, s.bottom};
    v[3] = {-s.h, -s.h, 0, s.left, s.bottom};
    (*ppVB)->Unlock();
    return S_OK;
}

// Rows 0 to 2 of a D3DX world matrix are the object's axes, so scaling one row stretches the
// square along that axis alone.
void ScaleRow(D3DXMATRIX* m, int row, float f)
{
    for (int col = 0; col < 3; ++col)
        m->m[row][col] *= f;
}

void SetRow(D3DXMATRIX* m, int row, const D3DXVECTOR3& v)
{
    m->m[row][0] = v.x;
    m->m[row][1] = v.y;
    m->m[row][2] = v.z;
}

D3DXVECTOR3 CameraForward()
{
    CCamera* pCamera = CCamera::GetCurrentCamera();
    return pCamera ? MatrixRow(*pCamera->GetWorldMatrix(), 2) : D3DXVECTOR3(0, 1, 0);
}

} // namespace

IDirect3DTexture9* CExplosionVoxel::s_pTexture = nullptr;
IDirect3DVertexBuffer9* CExplosionVoxel::s_apVB[4] = {};
IDirect3DVertexDeclaration9* CExplosionVoxel::s_pDeclaration = nullptr;

// What already exists is kept, so a call after a failure makes only the rest. A failed vertex
// declaration is logged but does not fail the restore: the fixed pipeline draws from kAtlasFVF and
// does not need it.
HRESULT CExplosionVoxel::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return E_FAIL;
    HRESULT hr = S_OK;
    if (!s_pTexture && FAILED(hr = voxel::CreateTexture(pDevice, ExplosionAtlasResource(), &s_pTexture)))
        return FailExplosionStatic("Failed to create explosion texture", hr);
    for (int kind : kMakingOrder)
        if (!s_apVB[kind] && FAILED(hr = MakeSquare(pDevice, kSquares[kind], &s_apVB[kind])))
            return hr;
    if (!s_pDeclaration) {
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            D3DDECL_END(),
        };
        if (FAILED(pDevice->CreateVertexDeclaration(elements, &s_pDeclaration))) {
            voxel::Release(s_pDeclaration);
            LogPrint("FAILURE: ExplosionVoxel: CreateVertexDeclaration().", false);
        }
    }
    return S_OK;
}

void CExplosionVoxel::InvalidateStaticDeviceObjects()
{
    voxel::Release(s_pTexture);
    for (IDirect3DVertexBuffer9*& pVB : s_apVB)
        voxel::Release(pVB);
    voxel::Release(s_pDeclaration);
}

// Only the camera's heading in the horizontal plane is used, so the glow stays upright when the
// camera looks up or down. The half turn makes it face back along the view. The opacity is a half
// sine: 0 at birth, 1 at half its life and 0 again at the end.
float CExplosionVoxel::PlaceGlow(float p)
{
    D3DXMATRIX* w = GetWorldMatrix();
    // The matrix is built afresh at each draw; otherwise the turns and scales below would pile up
    // from frame to frame.
    D3DXMatrixTranslation(w, m_vStart.x, m_vStart.y, m_vStart.z);
    MatrixRotateLocalAxes(w, 0, 0, kPi / 2);
    const D3DXVECTOR3 forward = CameraForward();
    MatrixRotateWorldAxes(w, 0, 0, std::atan2(forward.y, forward.x) + kPi);
    ScaleRow(w, 0, m_fSize0);
    ScaleRow(w, 1, m_fSize1);
    return std::sin(kPi * p);
}

float CExplosionVoxel::PlaceSpark(float p)
{
    D3DXMATRIX* w = GetWorldMatrix();
    D3DXMatrixTranslation(w, m_vCurrent.x, m_vCurrent.y, m_vCurrent.z);
    const D3DXVECTOR3 back = -CameraForward();
    D3DXVECTOR3 along, across, normal;
    // The width runs at right angles to both the flight and the view, which turns the streak about
    // its line of flight until its broad side shows to the camera.
    D3DXVec3Cross(&across, GetVelocity(), &back);
    D3DXVec3Normalize(&across, &across);
    D3DXVec3Normalize(&along, GetVelocity());
    D3DXVec3Cross(&normal, &along, &across);
    SetRow(w, 0, along * m_fSize0);
    SetRow(w, 1, across * m_fSize1);
    SetRow(w, 2, normal);
    // Opaque for the first half of life, then fading evenly: at three quarters of it the opacity
    // is 0.5.
    return std::min(2 * (1 - p), 1.0f);
}

// Taking over the camera's axes sets the square parallel to the screen; the position row then has
// to be replaced, or the puff would sit at the camera. The scaling comes last, after the spin has
// turned the unscaled axes. A spin rate of 0.4 adds 0.8 radians in 2 s.
float CExplosionVoxel::PlacePuff(float p)
{
    D3DXMATRIX* w = GetWorldMatrix();
    if (CCamera* pCamera = CCamera::GetCurrentCamera())
        *w = *pCamera->GetWorldMatrix();
    SetRow(w, 3, m_vCurrent);
    const float age = GetTime() - m_fBirthTime;
    MatrixRotateLocalAxes(w, m_fSpinAngle + age * m_fSpinRate, 0, 0);
    ScaleRow(w, 0, m_fCurrentSize);
    ScaleRow(w, 1, m_fCurrentSize);
    return 1 - p;
}

void CExplosionVoxel::RenderTransparent(IDirect3DDevice9* pDevice)
{
    const float p = (GetTime() - m_fBirthTime) / (m_fDeathTime - m_fBirthTime);
    voxel::SetBlending(pDevice);
    pDevice->SetTexture(0, s_pTexture);
    pDevice->SetStreamSource(0, s_apVB[m_nKind], 0, sizeof(ATLASVERTEX));
    float fOpacity = 1;
    if (m_nKind == kGlow)
        fOpacity = PlaceGlow(p);
    else if (m_nKind == kSpark)
        fOpacity = PlaceSpark(p);
    else
        fOpacity = PlacePuff(p);
    if (m_nKind == kSmoke)
        pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SUBTRACT);
    D3DMATERIAL9* m = GetMaterial();
    // In the fixed pipeline the lit alpha comes from the diffuse material, so the fading works
    // through the material, which must be updated before either branch below hands it on.
    m->Diffuse.a = m->Ambient.a = m->Emissive.a = fOpacity;
    const int nViewMode = voxel::CurrentViewMode();
    ID3DXEffect* pEffect = GetNightVisionEffect();
    // Both special views need the effect; without it the voxel is drawn by the fixed pipeline as
    // in the ordinary view.
    if ((nViewMode == CCamera::kViewModeNightVision || nViewMode == CCamera::kViewModeInfrared) && pEffect) {
        SetShaderParameters(m, GetWorldMatrix(), GetScaleMatrix(), nullptr, pEffect, 0, nullptr);
        pDevice->SetVertexDeclaration(s_pDeclaration);
        const char* pszTechnique = nViewMode == CCamera::kViewModeInfrared ? "ExplosionInfrared"
                                                                           : voxel::NightVisionTransparency(pDevice);
        voxel::DrawPasses(pEffect, pDevice, pszTechnique, D3DPT_TRIANGLEFAN, 2);
    } else {
        pDevice->SetMaterial(m);
        // The size is already in the rows of the world matrix, so no scale matrix is multiplied in
        // here.
        pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
        pDevice->SetFVF(kAtlasFVF);
        pDevice->SetVertexShader(nullptr);
        pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    }
    voxel::RestoreBlending(pDevice);
}
