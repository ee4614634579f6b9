/*
 * Draws a glowing quad that keeps a fixed distance from the camera. FrameMove advances the pulse,
 * Render decides whether the kind is shown, places the quad and queues it, and RenderTransparent
 * draws it by adding its colour to the picture. An object owns its vertex buffer, while the
 * texture is shared and goes with the last object, counted in s_nCount. The constructor makes no
 * device objects, so RestoreDeviceObjects has to run before the quad can appear.
 */
#include "environment/SkyObject.h"

#include "environment/Lighting.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "resources/SkyTextures.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <cfloat>

namespace {

constexpr int kTexture = 235;
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// The field order has to match kFvf: position, normal, then one pair of texture coordinates. Its
// size is also the stream's stride.
struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};

} // namespace

int CSkyObject::s_nCount = 0;
IDirect3DTexture9* CSkyObject::s_pTexture = nullptr;

CSkyObject::CSkyObject(int nKind, float fDistance) : CGameObject(0xFFFFFFFF), m_nKind(nKind), m_fDistance(fDistance)
{
    ++s_nCount;
    m_fPhase = RandomRange(0, 1);
    // Diffuse and ambient colours stay black and emissive is white, so the scene's lights do not
    // change the quad's brightness.
    D3DMATERIAL9* material = GetMaterial();
    *material = D3DMATERIAL9{};
    material->Diffuse.a = 1;
    material->Ambient.a = 1;
    material->Emissive = {1, 1, 1, 1};
    D3DXMatrixIdentity(&m_matOrientation);
    // The tilt lies between 90 and 117 degrees. As Render moves against the resulting direction, a
    // marker ends up between the horizon and 27 degrees above it.
    const float tilt = kPi / 2 + RandomRange(0, 1) * kPi * 0.15f;
    const float heading = RandomRange(0, 1) * 2 * kPi;
    MatrixRotateWorldAxes(&m_matOrientation, tilt, 0, heading);
}

CSkyObject::~CSkyObject()
{
    // Counting down first lets the last object see zero below. Its own buffer goes in any case.
    --s_nCount;
    if (m_pVB) {
        m_pVB->Release();
        m_pVB = nullptr;
    }
    // The last one takes the shared texture with it.
    if (s_nCount == 0)
        DeleteDeviceObjects();
}

// The shared texture goes too, whichever object is asked, and the next restore of any of them
// loads it again. The pointers are cleared because RestoreDeviceObjects tests them.
void CSkyObject::DeleteDeviceObjects()
{
    if (m_pVB) {
        m_pVB->Release();
        m_pVB = nullptr;
    }
    if (s_pTexture) {
        s_pTexture->Release();
        s_pTexture = nullptr;
    }
}

HRESULT CSkyObject::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!s_pTexture) {
        RegisterSkyResource(kTexture);
        // Without it the quads draw untextured; the next restore tries again.
        D3DXCreateTextureFromResourceA(pDevice, nullptr, MAKEINTRESOURCEA(kTexture), &s_pTexture);
    }
    // This test follows the texture's, so a texture that failed earlier is retried even when the
    // buffer already exists.
    if (m_pVB)
        return S_OK;
    HRESULT hr = pDevice->CreateVertexBuffer(4 * sizeof(Vertex), 0, kFvf, D3DPOOL_DEFAULT, &m_pVB, nullptr);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to create vertex buffer", "CSkyObject::RestoreDeviceObjects()", MB_OK);
        return hr;
    }
    Vertex* pVertices = nullptr;
    hr = m_pVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0);
    if (FAILED(hr)) {
        // An unfilled buffer would be drawn as garbage; the next restore
        // tries again.
        m_pVB->Release();
        m_pVB = nullptr;
        MessageBox(nullptr, "Failed to lock vertex buffer", "CSkyObject::RestoreDeviceObjects()", MB_OK);
        return hr;
    }
    // The size grows with the distance, so the quad looks equally large at any distance. At 1000
    // units the sun is 100 wide (half is 50) and a marker 25 (half is 12.5).
    const float half = m_fDistance * (m_nKind == kSun ? 0.1f : 0.025f) / 2;
    // The sun uses the left half of the texture, the other kind the right half.
    const float uMin = m_nKind == kSun ? 0.0f : 0.5f, uMax = uMin + 0.5f;
    pVertices[0] = {-half, half, 0, 0, 0, 1, uMin, 0};
    pVertices[1] = {half, half, 0, 0, 0, 1, uMax, 0};
    pVertices[2] = {half, -half, 0, 0, 0, 1, uMax, 1};
    pVertices[3] = {-half, -half, 0, 0, 0, 1, uMin, 1};
    m_pVB->Unlock();
    return S_OK;
}

void CSkyObject::FrameMove()
{
    // Real time, whatever the simulation speed. A stopped clock (rate 0)
    // would make the phase not-a-number and the marker vanish for good.
    const float rate = CGameObject::GetTimeRate();
    if (!(rate > 0))
        return;
    // At rate 2, 0.1 s of simulated time counts as 0.05 s. A phase of 0.02 then becomes -0.03 and
    // wraps to 0.97; the loop also copes with frames longer than a second.
    m_fPhase -= CGameObject::GetElapsedTime() / rate;
    while (m_fPhase < 0)
        m_fPhase += 1;
}

void CSkyObject::Render(IDirect3DDevice9* pDevice)
{
    const D3DXMATRIX* light = GetLightDirectionMatrix();
    // The light's third row points the way the light travels. Unless it points downwards, neither
    // kind is drawn.
    if (light->_33 >= 0)
        return;
    const bool monochrome = CTerrain::GetColorScheme() == CTerrain::kColorSchemeMonochrome;
    if (monochrome != (m_nKind == kMarker))
        return;
    CCamera* camera = CCamera::GetCurrentCamera();
    if (!camera)
        return;
    const D3DXMATRIX* row = m_nKind == kSun ? light : &m_matOrientation;
    const D3DXVECTOR3 direction(row->_31, row->_32, row->_33);
    // The camera's matrix gives the quad the camera's axes and position, so it faces the viewer
    // and shows no parallax. For direction (0, 0, -1) and distance 1000 it lands 1000 above the
    // camera.
    D3DXMATRIX* world = GetWorldMatrix();
    *world = *camera->GetWorldMatrix();
    world->_41 -= direction.x * m_fDistance;
    world->_42 -= direction.y * m_fDistance;
    world->_43 -= direction.z * m_fDistance;
    QueueTransparent(FLT_MAX);
}

void CSkyObject::RenderTransparent(IDirect3DDevice9* pDevice)
{
    D3DMATERIAL9* material = GetMaterial();
    if (m_nKind == kMarker) {
        // Phase 0 gives a level of 0.25, 0.5 gives 0.625 and values near 1 almost full brightness.
        // As the phase falls, a marker dims slowly and then jumps back to bright.
        const float level = m_fPhase * 0.75f + 0.25f;
        material->Emissive.r = material->Emissive.g = material->Emissive.b = level;
    }
    // Fog would mix its own colour into the quad, and the additive blend would then add that to
    // the sky.
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetTexture(0, s_pTexture);
    pDevice->SetMaterial(material);
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetFVF(kFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(Vertex));
    // Only the draw is skipped without a buffer; the states below must be put back either way.
    if (m_pVB)
        pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // Fog returns to the scene's current setting, which may be off.
    pDevice->SetRenderState(D3DRS_FOGENABLE, CGameObject::IsDistanceFogOn() ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}
