/*
 * Animates and draws a pair of glowing columns that widen and fade. FrameMove advances size and
 * opacity and ends the object's life; Render only culls and queues, and RenderTransparent later
 * draws both columns through DrawColumn. Texture, buffers and shader are static and shared by the
 * instances, so they must be restored before drawing, and invalidating them through one instance
 * takes them from the others too.
 */
#include "vehicles/GateEffect.h"

#include "app/log/Log.h"
#include "platform/d3dx/D3DX.h"
#include "platform/gfx/effects/D3DXShader.h"
#include "resources/GateEffectShader.h"
#include "resources/RaceTextures.h"
#include "scene/render/ShaderParameters.h"
#include "vehicles/EffectDevice.h"
#include "view/TextureStageDefaults.h"

#include <cmath>
#include <cstring>
#include <vector>

int CGateEffect::s_nCount = 0;
IDirect3DTexture9* CGateEffect::s_pTexture = nullptr;
IDirect3DVertexBuffer9* CGateEffect::s_pVB = nullptr;
IDirect3DIndexBuffer9* CGateEffect::s_pIB = nullptr;
IDirect3DVertexShader9* CGateEffect::s_pVertexShader = nullptr;
ID3DXConstantTable* CGateEffect::s_pConstantTable = nullptr;
bool CGateEffect::s_bShaderUsable = false;

namespace {

constexpr const char* kGateStaticCaption = "CGateEffect::RestoreStaticDeviceObjects()";
constexpr const char* kGateBufferCaption = "CGateEffect::RestoreDeviceObjects()";
// Must list the same fields in the same order as GATEVERTEX: position, normal, one texture
// coordinate pair. The fixed-function path reads the buffer by this code.
constexpr DWORD kGateFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// The vertex buffer has room for twice the column's vertices.
constexpr UINT kBufferVertices = 128;

struct GATEVERTEX {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(GATEVERTEX) == 32, "the columns draw with a 32-byte stride");

// Outer wall from -3 to 7, a ring at 7 narrowing from 0.75 to 0.4, and an
// inner wall from 7 to 25.
std::vector<GATEVERTEX> ColumnVertices()
{
    struct Ring {
        float radius, z, v;
    };
    // Radii are for size 1; the scale matrix multiplies x and y by m_fSize and leaves z alone, so
    // the column widens without growing taller. The texture's v runs from 1 at the foot to 0 at
    // the top.
    const Ring rings[4] = {{0.75f, -3, 1.0f}, {0.75f, 7, 0.7f}, {0.4f, 7, 0.7f}, {0.4f, 25, 0.0f}};
    // Only the first 64 entries are filled and drawn; the rest stay zero.
    std::vector<GATEVERTEX> vertices(kBufferVertices, GATEVERTEX{});
    for (int i = 0; i < CGateEffect::kSegments; ++i) {
        const float a = float(i) * 6.2831855f / CGateEffect::kSegments;
        // The cosine and sine serve twice, as the position on the ring and as the outward normal.
        // Vertex 4 * i + k is ring k of segment i, so segment 2, ring 3 is vertex 11.
        // ColumnIndices relies on this layout.
        const float c = std::cos(a), s = std::sin(a);
        for (int k = 0; k < 4; ++k)
            vertices[4 * i + k] = {rings[k].radius * c, rings[k].radius * s, rings[k].z, c, s, 0, 0.5f, rings[k].v};
    }
    return vertices;
}

std::vector<WORD> ColumnIndices()
{
    std::vector<WORD> indices;
    for (int i = 0; i < CGateEffect::kSegments; ++i) {
        // The modulo closes the column: segment 15 has b = 60 and n = 0, joining it to the first
        // segment. No duplicate seam vertices are needed because u is the same all round.
        const int b = 4 * i, n = 4 * ((i + 1) % CGateEffect::kSegments);
        for (int k = 0; k < 3; ++k) {
            // Two triangles for the quad between rings k and k + 1. For i = 0, k = 0 (b = 0, n =
            // 4) they are 0, 5, 1 and 0, 4, 5. In all 16 * 3 * 2 = 96 triangles, which must equal
            // kTriangles. The winding decides which faces each cull pass in DrawColumn shows.
            const int tri[6] = {b + k, n + k + 1, b + k + 1, b + k, n + k, n + k + 1};
            for (int v : tri)
                indices.push_back(WORD(v));
        }
    }
    return indices;
}

} // namespace

// Copies the frame, so the caller keeps its matrix; pFrame must not be null. With 1, 25 and 40 the
// growth lasts 25 / 40 = 0.625 s and the size ends near 1 + 25 * 0.625 / 2, about 8.8.
CGateEffect::CGateEffect(const D3DXMATRIX* pFrame, float fInitialSize, float fInitialGrowth, float fGrowthDecay)
    : CGameObject(0xFFFFFFFF), m_fInitialGrowth(fInitialGrowth),
      m_fGrowthDecay(fGrowthDecay), m_fSize(fInitialSize), m_fGrowthRate(fInitialGrowth)
{
    ++s_nCount;
    *GetWorldMatrix() = *pFrame;
    D3DXMatrixScaling(GetScaleMatrix(), m_fSize, m_fSize, 1);
    D3DMATERIAL9* m = GetMaterial();
    std::memset(m, 0, sizeof *m);
    // White emission makes the column glow without any light in the scene; the diffuse alpha
    // carries the opacity.
    m->Emissive = {1, 1, 1, 1};
    m->Diffuse.a = 1;
}

CGateEffect::~CGateEffect() { --s_nCount; }

void CGateEffect::FrameMove()
{
    const float dt = GetElapsedTime();
    // The size takes the rate from before this frame's decay. With 1, 25, 40 and dt = 0.1 the size
    // becomes 3.5, the rate 21 and the opacity 21 / 25 = 0.84.
    m_fSize += dt * m_fGrowthRate;
    m_fGrowthRate -= dt * m_fGrowthDecay;
    // Opacity is the share of the initial growth still left; the test avoids dividing by zero when
    // the effect was given none.
    const float fOpacity = m_fInitialGrowth != 0 ? m_fGrowthRate / m_fInitialGrowth : 0.0f;
    GetMaterial()->Diffuse.a = fOpacity;
    GetMaterial()->Emissive.a = fOpacity;
    D3DXMatrixScaling(GetScaleMatrix(), m_fSize, m_fSize, 1);
    // Must stay the last statement, since no member may be touched after it. The object therefore
    // has to come from new, and a caller must not use its pointer after FrameMove without knowing
    // it survived.
    if (m_fGrowthRate <= 0)
        delete this;
}

void CGateEffect::Render(IDirect3DDevice9*)
{
    if (raceeffects::IsLowResolutionView())
        return;
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 centre(m._41, m._42, m._43);
    if (IsSphereInView(&centre, m_fSize * 1.414f))
        QueueTransparent(GetDistanceToCamera());
}

void CGateEffect::RenderTransparent(IDirect3DDevice9* pDevice)
{
    pDevice->SetTexture(0, s_pTexture);
    // The fade is the material's alpha; the sky and the terrain leave the
    // stage taking alpha from the texture alone, which kept the widest
    // columns at full strength to the end.
    ModulateTextureByVertexColour(pDevice);
    pDevice->SetMaterial(GetMaterial());
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // The faces still test depth but do not write it, so a translucent face cannot hide another
    // drawn after it.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // The scale matrix would otherwise stretch the normals in fixed-function lighting.
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    pDevice->SetStreamSource(0, s_pVB, 0, sizeof(GATEVERTEX));
    pDevice->SetIndices(s_pIB);
    DrawColumn(pDevice, -1);
    DrawColumn(pDevice, 1);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    // Unbinds the shader so that later fixed-function drawing does not run through it.
    pDevice->SetVertexShader(nullptr);
}

void CGateEffect::DrawColumn(IDirect3DDevice9* pDevice, float fSide)
{
    const D3DXMATRIX& frame = *GetWorldMatrix();
    D3DXMATRIX post = frame;
    const D3DXVECTOR3 local(0, fSide * kPostOffset, 0);
    D3DXVECTOR3 at;
    // Sending the offset through the whole frame keeps the posts beside a turned gate. For an
    // unturned gate at (100, 200, 5) they stand at y = 189.5 and y = 210.5.
    D3DXVec3TransformCoord(&at, &local, &frame);
    post._41 = at.x, post._42 = at.y, post._43 = at.z;
    if (IsVertexShaderUsable()) {
        pDevice->SetVertexShader(s_pVertexShader);
        pDevice->SetVertexDeclaration(GetVertexDeclaration());
        SetShaderParameters(GetMaterial(), &post, GetScaleMatrix(), s_pConstantTable, nullptr, 0, nullptr);
    } else {
        D3DXMATRIX world;
        // Scale comes first, so the column widens about its own axis; the other order would also
        // scale the post's position.
        D3DXMatrixMultiply(&world, GetScaleMatrix(), &post);
        pDevice->SetFVF(kGateFVF);
        pDevice->SetVertexShader(nullptr);
        pDevice->SetTransform(D3DTS_WORLD, &world);
    }
    // The inner faces first, then the outer.
    for (DWORD cull : {DWORD(D3DCULL_CW), DWORD(D3DCULL_CCW)}) {
        // The last pass leaves culling at counter-clockwise, the Direct3D default, so
        // RenderTransparent has no cull mode to put back.
        pDevice->SetRenderState(D3DRS_CULLMODE, cull);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kVertices, 0, kTriangles);
    }
}

HRESULT CGateEffect::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return E_FAIL;
    if (!s_pTexture) {
        const DWORD filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U | D3DX_FILTER_MIRROR_V | D3DX_FILTER_MIRROR_W;
        const HRESULT hr = D3DXCreateTextureFromResourceExA(pDevice, nullptr, GateEffectTextureResource(),
            D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, filter, filter, 0,
            nullptr, nullptr, &s_pTexture);
        if (FAILED(hr)) {
            s_pTexture = nullptr;
            return raceeffects::Fail(hr, "Failed to create gate effect texture", kGateStaticCaption);
        }
    }
    if (!s_pVB && !s_pIB) {
        const HRESULT hr = CreateBuffers(pDevice);
        if (FAILED(hr))
            return hr;
    }
    // A shader failure does not fail the restore: the columns then draw by fixed function. The
    // pointer stays null in that case, so the next restore tries again.
    if (!s_pVertexShader)
        CompileVertexShader(pDevice);
    return S_OK;
}

HRESULT CGateEffect::CreateBuffers(IDirect3DDevice9* pDevice)
{
    const std::vector<GATEVERTEX> vertices = ColumnVertices();
    HRESULT hr = raceeffects::CreateFilledVertexBuffer(pDevice, vertices.data(),
        UINT(vertices.size() * sizeof(GATEVERTEX)), kGateFVF, &s_pVB, "Failed to create vertex buffer for Gate Effect.",
        "Failed to lock vertex buffer for Gate Effect.", kGateBufferCaption);
    if (FAILED(hr))
        return hr;
    const std::vector<WORD> indices = ColumnIndices();
    return raceeffects::CreateFilledIndexBuffer(pDevice, indices.data(), UINT(indices.size()), &s_pIB,
        "Failed to create index buffer for Gate Effect", "Failed to lock Index buffer for Gate Effect ",
        kGateBufferCaption);
}

void CGateEffect::CompileVertexShader(IDirect3DDevice9* pDevice)
{
    // Assumed usable until a step below fails; nothing later sets the flag back to true, so a low
    // shader version stays decisive even if compiling succeeds.
    s_bShaderUsable = true;
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    if (caps.VertexShaderVersion < D3DVS_VERSION(1, 1)) {
        s_bShaderUsable = false;
        LogPrint("FAILURE: (Gate Effect) Vertex shader version < 1.1: using default shader.");
    }
    const char* pszText = GateEffectVertexShaderText();
    ID3DXBuffer* pCode = nullptr;
    // An earlier attempt may have left a table behind without a shader; the compiler would
    // overwrite the pointer and leak it.
    SafeRelease(s_pConstantTable);
    HRESULT hr = D3DXCompileShader(pszText, UINT(std::strlen(pszText)), nullptr, nullptr, "VertexShader", "vs_1_1",
        D3DXSHADER_DEBUG, &pCode, nullptr, &s_pConstantTable);
    if (SUCCEEDED(hr) && pCode)
        hr = pDevice->CreateVertexShader(static_cast<const DWORD*>(pCode->GetBufferPointer()), &s_pVertexShader);
    if (FAILED(hr) || !s_pVertexShader) {
        s_bShaderUsable = false;
        LogPrint("FAILURE: Gate Effect vertex shader compiled from resource. Setting to default D3D vertex shader.");
    }
    SafeRelease(pCode);
}

void CGateEffect::InvalidateStaticDeviceObjects()
{
    SafeRelease(s_pVB);
    SafeRelease(s_pIB);
    SafeRelease(s_pTexture);
    SafeRelease(s_pVertexShader);
    SafeRelease(s_pConstantTable);
    // DrawColumn takes the fixed-function path until a later compile succeeds.
    s_bShaderUsable = false;
}
