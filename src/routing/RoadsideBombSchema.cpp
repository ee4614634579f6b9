// Roadside bombs on the scene schema: a red disc per bomb, as large as its
// radius and as opaque as the bomb is fresh.
#include "routing/RoadsideBomb.h"

#include "platform/d3dx/D3DXTexture.h"
#include "platform/win/MessageBox.h"
#include "resources/BombSchemaTexture.h"
#include "view/SchemaBlend.h"

namespace {

// XYZRHW means the positions are already screen pixels, so no world or view transform applies to
// them.
constexpr DWORD kSchemaFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Holds no alpha; each use puts its own into the top byte.
constexpr D3DCOLOR kSchemaRed = 0xFF3030;

struct SCHEMAVERTEX {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(SCHEMAVERTEX) == 28, "the schema buffer's stride is 28 bytes");

} // namespace

IDirect3DTexture9* CRoadsideBomb::s_pSchemaTexture = nullptr;

// The texture is shared by all bombs and made once, while each bomb has its own four-vertex
// buffer. Whatever already exists is kept, so repeated calls are cheap.
HRESULT CRoadsideBomb::CreateSchemaObjects(IDirect3DDevice9* pDevice)
{
    if (!s_pSchemaTexture) {
        const HRESULT hr = D3DXCreateTextureFromResourceExA(
            pDevice, nullptr, BombSchemaTextureResource(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
            D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &s_pSchemaTexture);
        if (FAILED(hr)) {
            s_pSchemaTexture = nullptr;
            MessageBox(nullptr, "Failed to create schema texture", "CroadsideBomb::RestoreDeviceObjects()",
                       MB_OK | MB_ICONERROR);
            return hr;
        }
    }
    if (m_pSchemaVB)
        return S_OK;
    constexpr const char* kCaption = "CRoadsideBomb::RestoreDeviceObjects()";
    HRESULT hr = pDevice->CreateVertexBuffer(4 * sizeof(SCHEMAVERTEX), 0, kSchemaFvf, D3DPOOL_DEFAULT, &m_pSchemaVB,
                                             nullptr);
    if (FAILED(hr)) {
        m_pSchemaVB = nullptr;
        MessageBox(nullptr, "Failed to create schema vertex buffer", kCaption, MB_OK | MB_ICONERROR);
        return hr;
    }
    SCHEMAVERTEX* pVertices = nullptr;
    hr = m_pSchemaVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0);
    if (FAILED(hr)) {
        // Without this release the next call would take the unfilled buffer for a finished one and
        // return S_OK.
        m_pSchemaVB->Release();
        m_pSchemaVB = nullptr;
        MessageBox(nullptr, "Failed to lock schema vertex buffer", kCaption, MB_OK | MB_ICONERROR);
        return hr;
    }
    static const float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Depth, rhw and texture coordinates are written only here. RenderSchema later changes just x,
    // y and the color, so it relies on the buffer keeping its contents.
    for (int i = 0; i < 4; ++i)
        pVertices[i] = SCHEMAVERTEX{0, 0, 1.0f, 1.0f, 0xFF000000 | kSchemaRed, kUV[i][0], kUV[i][1]};
    m_pSchemaVB->Unlock();
    return S_OK;
}

void CRoadsideBomb::RenderAllSchemas(IDirect3DDevice9* pDevice, const float view[4], const RECT* pScreen)
{
    // Without bombs the device's blend state is left untouched. Otherwise one blend scope covers
    // the whole loop.
    if (!s_pFirst)
        return;
    CSchemaBlendScope blend(pDevice);
    for (CRoadsideBomb* p = s_pFirst; p; p = p->m_pNextBomb)
        p->RenderSchema(pDevice, view, pScreen);
}

void CRoadsideBomb::RenderSchema(IDirect3DDevice9* pDevice, const float view[4], const RECT* pScreen)
{
    if (!m_pSchemaVB)
        return;
    // view: left, top, right, bottom of the world rectangle.
    const float fScreenWidth = float(pScreen->right - pScreen->left);
    const float fScreenHeight = float(pScreen->bottom - pScreen->top);
    const D3DXMATRIX& m = *GetWorldMatrix();
    // Scales the position within the view to the screen rectangle: with a view from 0 to 1000 on
    // pixels 0 to 200, x = 250 lands on pixel 50. The view must have nonzero width and height.
    const int cx = int(float(pScreen->left) + (m._41 - view[0]) / (view[2] - view[0]) * fScreenWidth);
    const int cy = int(float(pScreen->top) + (m._42 - view[1]) / (view[3] - view[1]) * fScreenHeight);
    // The horizontal scale is used for both directions, which keeps the quad square: a radius of 3
    // in a view 100 units wide on 200 pixels gives 6.
    const int b = int(GetRadius() * fScreenWidth / (view[2] - view[0]));
    // A fresh bomb has opacity 0.8, so alpha 204 and the color 0xCCFF3030.
    const D3DCOLOR color = (D3DCOLOR(GetOpacity() * 255) << 24) | kSchemaRed;
    SCHEMAVERTEX* pVertices = nullptr;
    if (FAILED(m_pSchemaVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0))) {
        MessageBox(nullptr, "Failed to lock schema vertex buffer", "CRoadsideBomb::RenderSchema()",
                   MB_OK | MB_ICONERROR);
        return;
    }
    // Clockwise from the top left, in the same order as kUV; the triangle fan needs this order to
    // cover the square with two triangles.
    const int corners[4][2] = {{cx - b, cy - b}, {cx + b, cy - b}, {cx + b, cy + b}, {cx - b, cy + b}};
    for (int i = 0; i < 4; ++i) {
        pVertices[i].x = float(corners[i][0]);
        pVertices[i].y = float(corners[i][1]);
        pVertices[i].color = color;
    }
    m_pSchemaVB->Unlock();
    pDevice->SetTexture(0, s_pSchemaTexture);
    pDevice->SetFVF(kSchemaFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pSchemaVB, 0, sizeof(SCHEMAVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}
