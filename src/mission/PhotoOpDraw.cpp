// A photo-op's device objects and drawing: the eyeball that free-standing
// photo-ops show in the low-resolution view, turned toward the camera, and
// the frustum of an owned photo-op while its properties dialog shows it.
#include "mission/PhotoOp.h"

#include "mission/DeviceBufferFill.h"
#include "mission/PhotoOpDialog.h"
#include "mission/PntVertex.h"
#include "platform/gfx/RefCounted.h"
#include "view/Camera.h"
#include "view/ScreenRecords.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// These six are shared by all photo-ops. Null means not made yet, and the create steps test for it
// so that one object serves every photo-op. The frustum's vertices are kept per photo-op instead,
// because they depend on its own face size, angles and distance.
IDirect3DVertexBuffer9* CPhotoOp::s_pEyeballVB = nullptr;
IDirect3DIndexBuffer9* CPhotoOp::s_pEyeballIB = nullptr;
IDirect3DIndexBuffer9* CPhotoOp::s_pFrustumIB = nullptr;
IDirect3DTexture9* CPhotoOp::s_pEyeballTexture = nullptr;
IDirect3DTexture9* CPhotoOp::s_pSchemaTexture = nullptr;
IDirect3DTexture9* CPhotoOp::s_pFrustumTexture = nullptr;

using platform::gfx::SafeRelease;

namespace {

constexpr const char* kPhotoOpRestoreCaption = "CPhotoOp::RestoreDeviceObjects()";
// Ten rings of 21 vertices plus the two poles: 10 * 21 + 2 = 212.
constexpr int kEyeballVertices = 212;
// Nine bands of 20 quads give 360 triangles and the two pole fans 20 each. FillEyeballIndices
// writes three indices for each of them, 1200 in all, so the two must change together.
constexpr int kEyeballTriangles = 400;
// Five quads with four corners of their own, so that corners shared in space can still differ in
// normal and texture coordinates. Six indices per quad make the 30 below.
constexpr int kFrustumVertices = 20;
constexpr int kFrustumIndices = 30;
// The frustum's depth when the distance is unlimited.
constexpr float kUnlimitedFrustumDepth = 50.0f;
constexpr UINT kTextureSize = 64;


HRESULT ReportPhotoOpFailure(const char* pszText, HRESULT hr)
{
    return ReportDeviceFailure(kPhotoOpRestoreCaption, pszText, hr);
}

// The pictures behind the three textures, as colours at (u, v) in 0..1.
D3DCOLOR EyeballColor(float, float v)
{
    // A white ball with a blue iris and a black pupil around v = 0, the
    // +z pole.
    if (v < 0.12f)
        return 0xFF101010;
    return v < 0.3f ? 0xFF2050C0 : 0xFFF4F4F4;
}

// Chooses by the distance r from the picture's centre: a black dot, a white disc, a black rim,
// then transparent. At (0.75, 0.5) r is 0.25, which is white; in a corner r is about 0.71, which
// is clear.
D3DCOLOR SchemaSymbolColor(float u, float v)
{
    const float du = u - 0.5f, dv = v - 0.5f;
    const float r = std::sqrt(du * du + dv * dv);
    if (r > 0.5f)
        return 0x00000000;
    return r > 0.38f ? 0xFF000000 : (r < 0.15f ? 0xFF000000 : 0xFFFFFFFF);
}

D3DCOLOR FrustumColor(float u, float v)
{
    // Diagonal stripes with alpha, so an unlimited frustum reads as open.
    const int band = int((u + v) * 8.0f) & 1;
    return band ? 0x80FFFFFF : 0x20FFFFFF;
}

// Paints every mip level straight from pColor instead of filtering the smaller ones down from the
// largest. A levels value of 0 asks Direct3D for the full chain, seven levels from 64 down to 1.
// On failure *ppTexture is null again, so the callers' null tests let a later restore try once
// more.
HRESULT MakeTexture(IDirect3DDevice9* pDevice, UINT levels, D3DCOLOR (*pColor)(float, float),
                    IDirect3DTexture9** ppTexture)
{
    HRESULT hr = pDevice->CreateTexture(kTextureSize, kTextureSize, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                        ppTexture, nullptr);
    if (FAILED(hr)) {
        *ppTexture = nullptr;
        return hr;
    }
    for (DWORD level = 0; level < (*ppTexture)->GetLevelCount(); ++level) {
        // Each level is half the size of the one before, so the loops take their bounds from the
        // level's description and not from kTextureSize.
        D3DSURFACE_DESC desc;
        (*ppTexture)->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked;
        hr = (*ppTexture)->LockRect(level, &locked, nullptr, 0);
        if (FAILED(hr)) {
            (*ppTexture)->Release();
            *ppTexture = nullptr;
            return hr;
        }
        for (UINT y = 0; y < desc.Height; ++y) {
            // Pitch counts bytes and may be larger than a row of texels, so the offset is added to
            // a BYTE pointer before the cast.
            auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + y * UINT(locked.Pitch));
            for (UINT x = 0; x < desc.Width; ++x)
                row[x] = pColor((float(x) + 0.5f) / float(desc.Width), (float(y) + 0.5f) / float(desc.Height));
        }
        (*ppTexture)->UnlockRect(level);
    }
    return D3D_OK;
}

// Builds a sphere of radius 0.5 with its poles on the z axis. Ring k lies (k + 1) * 18 degrees
// from +z and has v = 0.1 * (k + 1), so v grows from 0 at +z to 1 at -z. The buffer must hold
// kEyeballVertices.
void FillEyeball(PNTVERTEX* p)
{
    for (int k = 0; k < 10; ++k) {
        const float phi = float(k + 1) * D3DX_PI / 10;
        // The 21st vertex repeats the first one's position with u = 0 instead of 1. Without it the
        // last segment would squeeze the whole picture backwards into one strip.
        for (int j = 0; j <= 20; ++j) {
            const float theta = -float(j) * D3DX_PI / 10;
            const D3DXVECTOR3 n(std::sin(theta) * std::sin(phi), std::cos(theta) * std::sin(phi), std::cos(phi));
            p[21 * k + j] = {n * 0.5f, n, 1.0f - float(j) / 20, 0.1f * float(k + 1)};
        }
    }
    p[210] = {D3DXVECTOR3(0, 0, -0.5f), D3DXVECTOR3(0, 0, -1), 0.5f, 1.0f};
    p[211] = {D3DXVECTOR3(0, 0, 0.5f), D3DXVECTOR3(0, 0, 1), 0.5f, 0.0f};
}

void FillEyeballIndices(std::uint16_t* p)
{
    // Joins ring k to ring k + 1 with two triangles per segment: k = 0, j = 0 gives 0, 21, 1 and
    // 1, 21, 22. Since j stops at 19, a + 1 stays on the same ring.
    for (int k = 0; k < 9; ++k)
        for (int j = 0; j < 20; ++j) {
            const int a = 21 * k + j;
            for (int index : {a, a + 21, a + 1, a + 1, a + 21, a + 22})
                *p++ = std::uint16_t(index);
        }
    // 189 is 21 * 9, the start of the last ring; 210 and 211 are the poles that FillEyeball stores
    // after the rings.
    for (int j = 0; j < 20; ++j)
        for (int index : {210, 189 + j, 190 + j})
            *p++ = std::uint16_t(index);
    for (int j = 0; j < 20; ++j)
        for (int index : {211, j, j + 1})
            *p++ = std::uint16_t(index);
}

// Four quads of sides and the far cap; W x H the face, D the depth.
void FillFrustum(PNTVERTEX* p, float w, float h, float d, float xAngle, float yAngle)
{
    // The angles are in radians from the axis, so each is half of the full opening. The near face
    // is centred at z = 0 and the far one lies at z = d: with w = 4, d = 10 and an angle of 45
    // degrees, half the width grows from 2 to 12.
    const float tx = std::tan(xAngle), ty = std::tan(yAngle);
    auto n = [&](float sx, float sy) { return D3DXVECTOR3(sx * w / 2, sy * h / 2, 0); };
    auto f = [&](float sx, float sy) { return D3DXVECTOR3(sx * (w / 2 + tx * d), sy * (h / 2 + ty * d), d); };
    const float sx = std::sin(xAngle), cx = std::cos(xAngle), sy = std::sin(yAngle), cy = std::cos(yAngle);
    const D3DXVECTOR3 nx0(-sx, 0, cx), nx1(sx, 0, -cx), ny0(0, -sy, cy), ny1(0, sy, -cy), cap(0, 0, 1);
    // The cap has to stay the last quad, because RenderTransparent leaves it out by drawing fewer
    // triangles.
    const PNTVERTEX quads[kFrustumVertices] = {
        {f(-1, -1), nx0, 0, 0.99f}, {f(-1, 1), nx0, 1, 0.99f}, {n(-1, 1), nx0, 1, 0}, {n(-1, -1), nx0, 0, 0},
        {f(1, 1), nx1, 0, 0.99f},   {f(1, -1), nx1, 1, 0.99f}, {n(1, -1), nx1, 1, 0}, {n(1, 1), nx1, 0, 0},
        {n(-1, -1), ny0, 0, 0},     {n(1, -1), ny0, 1, 0},     {f(1, -1), ny0, 1, 0.99f}, {f(-1, -1), ny0, 0, 0.99f},
        {n(1, 1), ny1, 0, 0},       {n(-1, 1), ny1, 1, 0},     {f(-1, 1), ny1, 1, 0.99f}, {f(1, 1), ny1, 0, 0.99f},
        {f(1, 1), cap, 0, 0},       {f(-1, 1), cap, 0, 0},     {f(-1, -1), cap, 0, 0},    {f(1, -1), cap, 0, 0},
    };
    std::memcpy(p, quads, sizeof quads);
}

template <typename Buffer, typename Fill>
HRESULT FillPhotoOpBuffer(Buffer* pBuffer, const char* pszLockText, Fill fill)
{
    return FillLockedBuffer(pBuffer, kPhotoOpRestoreCaption, pszLockText, fill);
}

} // namespace

// Each step skips what already exists and runs only if those before it succeeded, so calling this
// again makes just what is lacking. RebuildFrustum relies on that. Owned photo-ops get frustum
// vertices, free-standing ones the schema quad.
HRESULT CPhotoOp::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    HRESULT hr = CreateTextures(pDevice);
    if (SUCCEEDED(hr))
        hr = CreateFrustumIndices(pDevice);
    if (SUCCEEDED(hr) && IsOwned())
        hr = CreateFrustumVertices(pDevice);
    if (SUCCEEDED(hr))
        hr = CreateEyeball(pDevice);
    if (SUCCEEDED(hr) && !IsOwned())
        hr = CreateSchemaVertices(pDevice);
    return hr;
}

HRESULT CPhotoOp::CreateTextures(IDirect3DDevice9* pDevice)
{
    // The textures are in the managed pool, which outlives a device reset, while the buffers below
    // are in the default pool and have to be released before one.
    if (!s_pEyeballTexture && FAILED(MakeTexture(pDevice, 0, EyeballColor, &s_pEyeballTexture)))
        return ReportPhotoOpFailure("Failed to create IDB_EYEBALL texture", E_FAIL);
    if (!s_pSchemaTexture && FAILED(MakeTexture(pDevice, 1, SchemaSymbolColor, &s_pSchemaTexture)))
        return ReportPhotoOpFailure("Failed to create IDD_PHOTOOP_SCHEMA_SYMBOL texture", E_FAIL);
    if (!s_pFrustumTexture && FAILED(MakeTexture(pDevice, 0, FrustumColor, &s_pFrustumTexture)))
        return ReportPhotoOpFailure("Failed to create IDD_FRUSTUM texture", E_FAIL);
    return S_OK;
}

HRESULT CPhotoOp::CreateFrustumIndices(IDirect3DDevice9* pDevice)
{
    if (s_pFrustumIB)
        return S_OK;
    const HRESULT hr = pDevice->CreateIndexBuffer(kFrustumIndices * sizeof(std::uint16_t), 0, D3DFMT_INDEX16,
                                                  D3DPOOL_DEFAULT, &s_pFrustumIB, nullptr);
    if (FAILED(hr)) {
        s_pFrustumIB = nullptr;
        return ReportPhotoOpFailure("Failed to create index buffer for photo-op frustum", hr);
    }
    return FillPhotoOpBuffer(s_pFrustumIB, "Failed to lock Index buffer for photo-op frustum", [](void* p) {
        auto* pIndex = static_cast<std::uint16_t*>(p);
        // Splits each quad along the diagonal from its first to its third corner; quad 1 becomes
        // 4, 5, 6 and 4, 6, 7.
        for (int i = 0; i < 5; ++i)
            for (int index : {4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3})
                *pIndex++ = std::uint16_t(index);
    });
}

HRESULT CPhotoOp::CreateFrustumVertices(IDirect3DDevice9* pDevice)
{
    // An existing buffer is kept even if the angles or the distance have changed since, so a new
    // shape needs the old buffer released first, as RebuildFrustum does.
    if (m_pFrustumVB)
        return S_OK;
    const HRESULT hr = pDevice->CreateVertexBuffer(kFrustumVertices * sizeof(PNTVERTEX), 0, kPntFvf,
                                                   D3DPOOL_DEFAULT, &m_pFrustumVB, nullptr);
    if (FAILED(hr)) {
        m_pFrustumVB = nullptr;
        return ReportPhotoOpFailure("Failed to create vertex buffer for photo-op frustum", hr);
    }
    const float d = (m_dwFlags & kUnlimitedDistance) ? kUnlimitedFrustumDepth : m_fDistanceThreshold;
    return FillPhotoOpBuffer(m_pFrustumVB, "Failed to lock vertex buffer for photo-op frustum", [&](void* p) {
        FillFrustum(static_cast<PNTVERTEX*>(p), m_vFaceSize.x, m_vFaceSize.y, d, m_fXAngle, m_fYAngle);
    });
}

HRESULT CPhotoOp::CreateEyeball(IDirect3DDevice9* pDevice)
{
    if (!s_pEyeballVB) {
        const HRESULT hr = pDevice->CreateVertexBuffer(kEyeballVertices * sizeof(PNTVERTEX), 0, kPntFvf,
                                                       D3DPOOL_DEFAULT, &s_pEyeballVB, nullptr);
        if (FAILED(hr)) {
            s_pEyeballVB = nullptr;
            return ReportPhotoOpFailure("Failed to create vertex buffer for photo-op mesh", hr);
        }
        const HRESULT hrFill = FillPhotoOpBuffer(s_pEyeballVB, "Failed to lock vertex buffer for photo-op mesh",
                                          [](void* p) { FillEyeball(static_cast<PNTVERTEX*>(p)); });
        if (FAILED(hrFill))
            return hrFill;
    }
    // The index buffer is tested apart from the vertex buffer, so a call that failed between the
    // two can be completed by the next.
    if (s_pEyeballIB)
        return S_OK;
    const HRESULT hr = pDevice->CreateIndexBuffer(3 * kEyeballTriangles * sizeof(std::uint16_t), 0, D3DFMT_INDEX16,
                                                  D3DPOOL_DEFAULT, &s_pEyeballIB, nullptr);
    if (FAILED(hr)) {
        s_pEyeballIB = nullptr;
        return ReportPhotoOpFailure("Failed to create index buffer for photo-op", hr);
    }
    return FillPhotoOpBuffer(s_pEyeballIB, "Failed to lock Index buffer for photo-op",
                      [](void* p) { FillEyeballIndices(static_cast<std::uint16_t*>(p)); });
}

HRESULT CPhotoOp::CreateSchemaVertices(IDirect3DDevice9* pDevice)
{
    if (m_pSchemaVB)
        return S_OK;
    const HRESULT hr = pDevice->CreateVertexBuffer(4 * sizeof(SCREENVERTEX), 0, SCREENVERTEX::FVF, D3DPOOL_DEFAULT,
                                                   &m_pSchemaVB, nullptr);
    if (FAILED(hr)) {
        m_pSchemaVB = nullptr;
        return ReportPhotoOpFailure("Failed to create schema vertex buffer", hr);
    }
    return FillPhotoOpBuffer(m_pSchemaVB, "Failed to lock schema vertex buffer", [](void* p) {
        // The corners go round the quad in order, not in strip order. Their positions are all zero
        // here, so the quad covers no area until real ones are written.
        static const float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        auto* pVertex = static_cast<SCREENVERTEX*>(p);
        for (int i = 0; i < 4; ++i)
            pVertex[i] = SCREENVERTEX{0, 0, 1.0f, 1.0f, 0xFFFFFFFF, kUV[i][0], kUV[i][1]};
    });
}

void CPhotoOp::ReleaseSharedDeviceObjects()
{
    SafeRelease(s_pEyeballVB);
    SafeRelease(s_pEyeballIB);
    SafeRelease(s_pFrustumIB);
    SafeRelease(s_pEyeballTexture);
    SafeRelease(s_pSchemaTexture);
    SafeRelease(s_pFrustumTexture);
}

void CPhotoOp::ReleaseOwnDeviceObjects()
{
    SafeRelease(m_pSchemaVB);
    SafeRelease(m_pFrustumVB);
}

void CPhotoOp::DeleteDeviceObjects()
{
    // Any photo-op releases the shared objects; the first restore after it
    // makes them again.
    ReleaseSharedDeviceObjects();
    ReleaseOwnDeviceObjects();
}

// Rebuilds the rotation rows of the world matrix and leaves its translation alone. The second row
// is the unit direction from the camera to the photo-op, and the third is the cross product of the
// first two. Needs a current camera, which Render checks before calling.
void CPhotoOp::TurnTowardCamera()
{
    const CCamera* camera = CCamera::GetCurrentCamera();
    D3DXMATRIX* m = GetWorldMatrix();
    const D3DXMATRIX* eye = const_cast<CCamera*>(camera)->GetWorldMatrix();
    D3DXVECTOR3 f(m->_41 - eye->_41, m->_42 - eye->_42, m->_43 - eye->_43);
    D3DXVec3Normalize(&f, &f);
    D3DXVECTOR3 x(1, 0, 0), z;
    // Looking almost straight up or down, the cross product with the vertical would shrink toward
    // zero and give no stable axis, so fixed axes are used.
    if (f.z > 0.999f) {
        z = D3DXVECTOR3(0, -1, 0);
    } else if (f.z < -0.999f) {
        z = D3DXVECTOR3(0, 1, 0);
    } else {
        const D3DXVECTOR3 down(0, 0, -1);
        // For f = (1, 0, 0) this gives x = (0, -1, 0) and then z = (0, 0, 1).
        D3DXVec3Cross(&x, &down, &f);
        D3DXVec3Normalize(&x, &x);
        D3DXVec3Cross(&z, &x, &f);
        D3DXVec3Normalize(&z, &z);
    }
    m->_11 = x.x, m->_12 = x.y, m->_13 = x.z;
    m->_21 = f.x, m->_22 = f.y, m->_23 = f.z;
    m->_31 = z.x, m->_32 = z.y, m->_33 = z.z;
}

void CPhotoOp::Render(IDirect3DDevice9* pDevice)
{
    const CCamera* camera = CCamera::GetCurrentCamera();
    if (!camera || camera->GetViewMode() != CCamera::kViewModeLowResolution)
        return;
    // An owned photo-op shows its frustum only while its dialog is open.
    if (IsOwned()) {
        // Nothing is drawn here; the frustum is queued with its camera distance, and
        // RenderTransparent does the drawing.
        if (CPhotoOpDialog::GetPhotoOp() == this && m_pFrustumVB)
            QueueTransparent(GetDistanceToCamera());
        return;
    }
    if (!s_pEyeballVB || !s_pEyeballIB)
        return;
    const D3DXVECTOR3 center(GetWorldMatrix()->_41, GetWorldMatrix()->_42, GetWorldMatrix()->_43);
    // The radius matches the sphere that FillEyeball builds.
    if (!IsSphereInView(&center, 0.5f))
        return;
    // Must come before SetTransform, which hands the turned matrix to the device.
    TurnTowardCamera();
    pDevice->SetTexture(0, s_pEyeballTexture);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    pDevice->SetFVF(kPntFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetMaterial(GetMaterial());
    pDevice->SetStreamSource(0, s_pEyeballVB, 0, sizeof(PNTVERTEX));
    pDevice->SetIndices(s_pEyeballIB);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kEyeballVertices, 0, kEyeballTriangles);
    pDevice->SetTexture(0, nullptr);
}

void CPhotoOp::RenderTransparent(IDirect3DDevice9* pDevice)
{
    if (!m_pFrustumVB || !s_pFrustumIB)
        return;
    const bool bUnlimited = (m_dwFlags & kUnlimitedDistance) != 0;
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // With depth writes off, the frustum's sides cannot hide one another or what is drawn after
    // them.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetTexture(0, bUnlimited ? s_pFrustumTexture : nullptr);
    pDevice->SetFVF(kPntFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    D3DMATERIAL9 material{};
    // The striped texture brings its own alpha; the untextured limited frustum gets its
    // transparency from the material.
    const float a = bUnlimited ? 1.0f : 0.4f;
    material.Diffuse = {1, 1, 1, a};
    material.Ambient = {1, 0, 0, a};
    pDevice->SetMaterial(&material);
    pDevice->SetStreamSource(0, m_pFrustumVB, 0, sizeof(PNTVERTEX));
    pDevice->SetIndices(s_pFrustumIB);
    // Eight triangles are the four sides. A limited frustum adds the two of the cap, which marks
    // where the distance ends.
    const UINT triangles = bUnlimited ? 8 : 10;
    // Drawing once per winding shows the sides from within as well as from outside, and ends on
    // D3DCULL_CCW, the Direct3D default.
    for (DWORD cull : {DWORD(D3DCULL_CW), DWORD(D3DCULL_CCW)}) {
        pDevice->SetRenderState(D3DRS_CULLMODE, cull);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kFrustumVertices, 0, triangles);
    }
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}
