// A roadside bomb's dome: its device objects, its drawing in the
// transparent pass and its icon on the planner map.
#include "routing/RoadsideBomb.h"

#include "platform/win/MessageBox.h"

#include <QPainter>

#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kBombRestoreCaption = "CRoadsideBomb::RestoreDeviceObjects()";
// Must describe BOMBVERTEX exactly: a position, then a normal, six floats together.
constexpr DWORD kBombFvf = D3DFVF_XYZ | D3DFVF_NORMAL;
constexpr int kRings = 10;
// The 21st vertex of a ring repeats the first, so the last quad closes the circle without wrapping
// its indices. Ten rings and two poles give 10 * 21 + 2 = 212 vertices.
constexpr int kRingVertices = 21;
constexpr int kIndexCount = 3 * CRoadsideBomb::kDomeTriangleCount;
constexpr int kDeviceIconHalfSize = 16;

struct BOMBVERTEX {
    D3DXVECTOR3 p;
    D3DXVECTOR3 n;
};
static_assert(sizeof(BOMBVERTEX) == 24, "the dome's stride is 24 bytes");

HRESULT Report(const char* pszText, HRESULT hr)
{
    MessageBox(nullptr, pszText, kBombRestoreCaption, MB_OK | MB_ICONERROR);
    return hr;
}

// A sphere about the world y axis, half of it below the ground: ten rings
// of 21 vertices, then the two poles.
void FillDome(BOMBVERTEX* pVertices, float fRadius)
{
    for (int k = 0; k < kRings; ++k) {
        // The angle from the +y pole runs from 18 to 180 degrees, so ring 0 lies just off that
        // pole while ring 9 has shrunk onto the opposite one.
        const float phi = float(k + 1) * D3DX_PI / 10;
        for (int j = 0; j < kRingVertices; ++j) {
            const float theta = float(j) * D3DX_PI / 10;
            // The direction has unit length, so it serves as the normal as it is and as the
            // position once scaled by the radius.
            const D3DXVECTOR3 n(std::sin(theta) * std::sin(phi), std::cos(phi), std::cos(theta) * std::sin(phi));
            pVertices[kRingVertices * k + j] = {n * fRadius, n};
        }
    }
    pVertices[210] = {D3DXVECTOR3(0, -fRadius, 0), D3DXVECTOR3(0, -1, 0)};
    pVertices[211] = {D3DXVECTOR3(0, fRadius, 0), D3DXVECTOR3(0, 1, 0)};
}

// Writes 9 * 20 * 6 + 20 * 3 + 20 * 3 = 1200 indices, which must stay equal to kIndexCount, the
// size of the locked buffer.
void FillIndices(std::uint16_t* p)
{
    for (int k = 0; k < 9; ++k) {
        for (int j = 0; j < 20; ++j) {
            const int v = kRingVertices * k + j;
            // Two triangles per quad between ring k and ring k + 1. The first quad gives 0, 21, 1
            // and 1, 21, 22; the last one reaches vertex 209, the end of ring 9.
            for (int index : {v, v + 21, v + 1, v + 1, v + 21, v + 22})
                *p++ = std::uint16_t(index);
        }
    }
    for (int j = 0; j < 20; ++j) {
        // A fan from the -y pole to ring 9, whose vertices are 189 to 209.
        for (int index : {210, 189 + j, 190 + j})
            *p++ = std::uint16_t(index);
    }
    for (int j = 0; j < 20; ++j) {
        // A fan from the +y pole to ring 0, whose vertices are 0 to 20.
        for (int index : {211, j, j + 1})
            *p++ = std::uint16_t(index);
    }
}

} // namespace

// Creates only what is missing, so it can be called again after a failure or after SetSizeFactor
// has dropped the dome. It stops at the first failure and keeps what was already made.
HRESULT CRoadsideBomb::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!s_pIB) {
        const HRESULT hr = CreateSharedIndexBuffer(pDevice);
        if (FAILED(hr))
            return hr;
    }
    if (!m_pVB) {
        const HRESULT hr = CreateDome(pDevice);
        if (FAILED(hr))
            return hr;
    }
    return CreateSchemaObjects(pDevice);
}

// Expects m_pVB to be null, as it would overwrite the pointer without releasing it. The vertices
// lie around the origin; the world matrix moves them to the bomb, so MoveTo needs no new buffer.
HRESULT CRoadsideBomb::CreateDome(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateVertexBuffer(kDomeVertexCount * sizeof(BOMBVERTEX), 0, kBombFvf, D3DPOOL_DEFAULT,
                                             &m_pVB, nullptr);
    if (FAILED(hr)) {
        m_pVB = nullptr;
        return Report("Failed to create vertex buffer for roadside bomb", hr);
    }
    BOMBVERTEX* pVertices = nullptr;
    hr = m_pVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0);
    if (FAILED(hr)) {
        // An unfilled buffer must not stay: a non-null m_pVB counts as a finished dome both for
        // drawing and for the next restore.
        ReleaseDome();
        return Report("Failed to lock vertex buffer for roadside bomb", hr);
    }
    FillDome(pVertices, GetRadius());
    m_pVB->Unlock();
    return S_OK;
}

HRESULT CRoadsideBomb::CreateSharedIndexBuffer(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateIndexBuffer(kIndexCount * sizeof(std::uint16_t), 0, D3DFMT_INDEX16,
                                            D3DPOOL_DEFAULT, &s_pIB, nullptr);
    if (FAILED(hr)) {
        s_pIB = nullptr;
        return Report("Failed to create index buffer for roadside bomb", hr);
    }
    std::uint16_t* pIndices = nullptr;
    hr = s_pIB->Lock(0, 0, reinterpret_cast<void**>(&pIndices), 0);
    if (FAILED(hr)) {
        s_pIB->Release();
        s_pIB = nullptr;
        return Report("Failed to lock Index buffer for roadside bomb", hr);
    }
    FillIndices(pIndices);
    s_pIB->Unlock();
    return S_OK;
}

void CRoadsideBomb::ReleaseDome()
{
    // Clearing the pointer after the release makes a second call harmless, as when the destructor
    // of the last bomb goes on to DeleteDeviceObjects.
    if (m_pVB)
        m_pVB->Release();
    m_pVB = nullptr;
}

void CRoadsideBomb::ReleaseSchemaBuffer()
{
    if (m_pSchemaVB)
        m_pSchemaVB->Release();
    m_pSchemaVB = nullptr;
}

// Drops the shared objects too, even while other bombs exist; they skip the dome until a restore
// brings the index buffer back. Buffers in the default pool must be released before a Direct3D 9
// device can be reset.
void CRoadsideBomb::DeleteDeviceObjects()
{
    ReleaseDome();
    ReleaseSchemaBuffer();
    if (s_pIB)
        s_pIB->Release();
    s_pIB = nullptr;
    if (s_pSchemaTexture)
        s_pSchemaTexture->Release();
    s_pSchemaTexture = nullptr;
}

void CRoadsideBomb::Render(IDirect3DDevice9*)
{
    if (!IsShown() || !m_pVB)
        return;
    const D3DXVECTOR3 center = GetCenter();
    if (!IsSphereInView(&center, GetRadius()))
        return;
    // The sort key is the distance to the near side of the dome. With the camera inside, that is
    // negative and the far side is used: radius 3 at distance 10 gives 7, at distance 2 it gives
    // 5.
    float fKey = GetDistanceToCamera() - GetRadius();
    if (fKey < 0)
        fKey = GetDistanceToCamera() + GetRadius();
    QueueTransparent(fKey);
}

void CRoadsideBomb::RenderTransparent(IDirect3DDevice9* pDevice)
{
    if (!m_pVB || !s_pIB)
        return;
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // The dome is tested against the depth buffer but leaves no depth, so it cannot hide what is
    // drawn after it.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    // The vertices carry no color, so the highlight has to come from the material.
    pDevice->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    pDevice->SetIndices(s_pIB);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetFVF(kBombFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(BOMBVERTEX));
    pDevice->SetMaterial(GetMaterial());
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kDomeVertexCount, 0, kDomeTriangleCount);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

void CRoadsideBomb::DrawAllOnMap(QPainter* pPainter, const int size[2], const int view[4])
{
    // One scale, taken from the width, serves both axes. A map 800 pixels wide showing 400 grid
    // units has scale 2, so a bomb 150 units from the left edge lands on pixel 300. The view must
    // not have zero width.
    const float fScale = float(size[0]) / float(view[2] - view[0]);
    pPainter->save();
    for (CRoadsideBomb* p = s_pFirst; p; p = p->m_pNextBomb) {
        // Stored on the bomb because HitTest compares mouse positions with it later.
        p->m_ptMap.x = LONG((p->GetWorldMatrix()->_41 - float(view[0])) * fScale);
        p->m_ptMap.y = LONG((p->GetWorldMatrix()->_42 - float(view[1])) * fScale);
        // The icon: a red disc, ringed in green while selected.
        const bool bSelected = GetSelected() == p;
        pPainter->setPen(QPen(bSelected ? QColor(0, 255, 0) : QColor(60, 0, 0), 2));
        pPainter->setBrush(QColor(230, 40, 40));
        pPainter->drawEllipse(QPoint(int(p->m_ptMap.x), int(p->m_ptMap.y)), kDeviceIconHalfSize / 2,
                              kDeviceIconHalfSize / 2);
    }
    pPainter->restore();
}
