// The RF source's mast, footprint ribbon and planner-map symbol.
#include "mission/RFSource.h"

#include "mission/DeviceBufferFill.h"
#include "terrain/Terrain.h"

#include <QPainter>

#include <cmath>
#include <cstring>

namespace {

constexpr const char* kRFSourceRestoreCaption = "CRFSource::RestoreDeviceObjects()";
constexpr double kTwoPiDouble = 6.283185307179586;
// The ribbon follows the sphere this much outside the radius, to within
// kFootprintTolerance, refined at most kFootprintPasses times per vertex.
constexpr float kFootprintMargin = 0.1f;
constexpr float kFootprintTolerance = 0.5f;
constexpr int kFootprintPasses = 10;
constexpr float kFootprintHeight = 1.0f;
constexpr int kIconHalfSize = 8;

HRESULT ReportRFSourceFailure(const char* pszText, HRESULT hr)
{
    return ReportDeviceFailure(kRFSourceRestoreCaption, pszText, hr);
}

template <typename Buffer, typename Fill>
HRESULT FillRFSourceBuffer(Buffer* pBuffer, const char* pszLockText, Fill fill)
{
    return FillLockedBuffer(pBuffer, kRFSourceRestoreCaption, pszLockText, fill);
}

} // namespace

IDirect3DVertexBuffer9* CRFSource::s_pMastVB = nullptr;
IDirect3DIndexBuffer9* CRFSource::s_pMastIB = nullptr;

// A radius of 40 gives floor(251.3) = 251 segments. The negated test also turns NaN into 0, and
// the cap is compared as a double, before a huge value could overflow the int. The cap takes hold
// at a radius of about 2608.
int CRFSource::FootprintSegments(float fRadius)
{
    const double n = std::floor(kTwoPiDouble * static_cast<double>(fRadius));
    if (!(n > 0))
        return 0;
    return n >= kMaxFootprintSegments ? kMaxFootprintSegments : static_cast<int>(n);
}

// Writes 2 * (nSegments + 1) vertices, so the array must hold that many, and nSegments must be
// above 0 because the angle is divided by it. The last pair lies a full turn from the first and
// closes the ribbon.
void CRFSource::BuildFootprint(D3DXVECTOR3* pVertices, int nSegments) const
{
    const D3DXMATRIX* m = World();
    const D3DXVECTOR3 c(m->_41, m->_42, m->_43);
    const float fWanted = m_fRadius + kFootprintMargin;
    for (int i = 0; i <= nSegments; ++i) {
        const double a = -kTwoPiDouble * i / nSegments;
        const float ca = static_cast<float>(std::cos(a));
        const float sa = static_cast<float>(std::sin(a));
        float r = fWanted;
        D3DXVECTOR3 q;
        // Puts q on the ground at horizontal distance r from the source and returns its distance
        // from the source in three dimensions.
        auto place = [&] {
            q = D3DXVECTOR3(c.x + r * ca, c.y + r * sa, 0);
            q.z = CTerrain::GetElevation(q.x, q.y);
            const D3DXVECTOR3 d = q - c;
            return D3DXVec3Length(&d);
        };
        float d = place();
        // Where the ground climbs or falls, the circle of the plain radius
        // misses the sphere; pull each point toward it.
        for (int pass = 0; pass < kFootprintPasses && std::fabs(fWanted - d) >= kFootprintTolerance && d > 0;
             ++pass) {
            // Scales r by the ratio of wanted to actual distance. For a wanted 40.1 on ground 30
            // higher, the first distance is 50.1, so r shrinks from 40.1 to 32.1; if the height
            // stays the same, the next distance is 43.9. A distance of 0 ends the loop before the
            // division, and after the last pass the point is kept even if it is still off.
            r *= fWanted / d;
            d = place();
        }
        // Stored relative to the source, because Render draws with the source's world matrix.
        // Ground and top alternate, as a triangle strip needs.
        pVertices[2 * i] = q - c;
        pVertices[2 * i + 1] = q - c + D3DXVECTOR3(0, 0, kFootprintHeight);
    }
}

void CRFSource::FillMast(D3DXVECTOR3* pVertices, WORD* pIndices)
{
    // These angles, not exactly thirds of a turn, shape the mast.
    static const float kAngles[3] = {0.0f, 2.0954423f, 4.187743f};
    // Vertices 0 to 2 form the base triangle, and 3 to 5 one half as wide at height 1.5, each
    // above its base vertex.
    for (int k = 0; k < 3; ++k) {
        pVertices[k] = D3DXVECTOR3(0.5f * std::cos(kAngles[k]), 0.5f * std::sin(kAngles[k]), 0);
        pVertices[k + 3] = D3DXVECTOR3(0.25f * std::cos(kAngles[k]), 0.25f * std::sin(kAngles[k]), 1.5f);
    }
    pVertices[6] = D3DXVECTOR3(0, 0, 3.0f);
    // Nine lines as index pairs. Each base vertex joins the apex and the two upper vertices that
    // are not above it: 0 goes to 4, 5 and 6, but not to 3.
    static const WORD kLines[kMastIndices] = {0, 4, 0, 5, 0, 6, 1, 3, 1, 5, 1, 6, 2, 3, 2, 4, 2, 6};
    std::memcpy(pIndices, kLines, sizeof kLines);
}

HRESULT CRFSource::CreateMast(IDirect3DDevice9* pDevice)
{
    // The mast is the same for all sources, so the first one to get here makes it and the others
    // reuse it.
    if (s_pMastVB && s_pMastIB)
        return S_OK;
    D3DXVECTOR3 vertices[kMastVertices];
    WORD indices[kMastIndices];
    FillMast(vertices, indices);
    if (!s_pMastVB) {
        HRESULT hr = pDevice->CreateVertexBuffer(sizeof vertices, 0, D3DFVF_XYZ, D3DPOOL_DEFAULT, &s_pMastVB, nullptr);
        if (FAILED(hr)) {
            s_pMastVB = nullptr;
            return ReportRFSourceFailure("Failed to create vertex buffer for RFSource", hr);
        }
        hr = FillRFSourceBuffer(s_pMastVB, "Failed to lock vertex buffer for RFSource",
                        [&](void* p) { std::memcpy(p, vertices, sizeof vertices); });
        if (FAILED(hr))
            return hr;
    }
    HRESULT hr =
        pDevice->CreateIndexBuffer(sizeof indices, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &s_pMastIB, nullptr);
    if (FAILED(hr)) {
        s_pMastIB = nullptr;
        return ReportRFSourceFailure("Failed to create index buffer for RFSource", hr);
    }
    return FillRFSourceBuffer(s_pMastIB, "Failed to lock Index buffer for RFSource",
                      [&](void* p) { std::memcpy(p, indices, sizeof indices); });
}

HRESULT CRFSource::CreateFootprint(IDirect3DDevice9* pDevice)
{
    // A buffer that exists is kept whatever the radius is now; a new shape needs
    // DeleteDeviceObjects first, as in Rebuild.
    if (m_pFootprintVB)
        return S_OK;
    const int n = FootprintSegments(m_fRadius);
    // Too small a radius has no ribbon to draw.
    if (n == 0)
        return S_OK;
    // One pair per segment and one to close the ring: 251 segments take 504 vertices.
    const UINT nVertices = static_cast<UINT>(2 * n + 2);
    HRESULT hr = pDevice->CreateVertexBuffer(nVertices * sizeof(D3DXVECTOR3), 0, D3DFVF_XYZ, D3DPOOL_DEFAULT,
                                             &m_pFootprintVB, nullptr);
    if (FAILED(hr)) {
        m_pFootprintVB = nullptr;
        return ReportRFSourceFailure("Failed to create vertex buffer for RFSource footprint", hr);
    }
    hr = FillRFSourceBuffer(m_pFootprintVB, "Failed to lock vertex buffer for RFSource footprint",
                    [&](void* p) { BuildFootprint(static_cast<D3DXVECTOR3*>(p), n); });
    if (FAILED(hr))
        return hr;
    // Set only once the buffer is filled; until then the count is 0 and Render leaves the ribbon
    // out.
    m_nFootprintVertices = static_cast<int>(nVertices);
    return S_OK;
}

HRESULT CRFSource::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    const HRESULT hr = CreateMast(pDevice);
    return FAILED(hr) ? hr : CreateFootprint(pDevice);
}

void CRFSource::ReleaseMast()
{
    if (s_pMastVB)
        s_pMastVB->Release();
    if (s_pMastIB)
        s_pMastIB->Release();
    // Cleared so that Render skips the mast and the next CreateMast builds it again.
    s_pMastVB = nullptr;
    s_pMastIB = nullptr;
}

void CRFSource::DeleteDeviceObjects()
{
    // This takes the mast away from the other sources as well, until one of them or this one is
    // restored.
    ReleaseMast();
    if (m_pFootprintVB)
        m_pFootprintVB->Release();
    m_pFootprintVB = nullptr;
    m_nFootprintVertices = 0;
}

void CRFSource::Render(IDirect3DDevice9* pDevice)
{
    if (!s_pMastVB || !s_pMastIB)
        return;
    D3DMATERIAL9 material{};
    // Emissive colour does not depend on lights, and these vertices carry no normals to light them
    // by. The selected source is yellow, the others white.
    material.Emissive = GetSelected() == this ? D3DCOLORVALUE{1, 1, 0, 1} : D3DCOLORVALUE{1, 1, 1, 1};
    pDevice->SetMaterial(&material);
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetTexture(0, nullptr);
    pDevice->SetFVF(D3DFVF_XYZ);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, s_pMastVB, 0, sizeof(D3DXVECTOR3));
    pDevice->SetIndices(s_pMastIB);
    pDevice->DrawIndexedPrimitive(D3DPT_LINELIST, 0, 0, kMastVertices, 0, kMastIndices / 2);
    if (!(m_nModeFlags & kShowFootprint) || !m_pFootprintVB || m_nFootprintVertices < 4)
        return;
    // The ribbon is a thin upright wall seen from inside and outside, so culling would hide part
    // of it.
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    material.Emissive = D3DCOLORVALUE{1, 0.4f, 0.4f, 1};
    pDevice->SetMaterial(&material);
    // The world matrix and vertex format set for the mast still apply, since both buffers hold
    // bare positions relative to the source.
    pDevice->SetStreamSource(0, m_pFootprintVB, 0, sizeof(D3DXVECTOR3));
    pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, static_cast<UINT>(m_nFootprintVertices - 2));
    // Goes back to Direct3D's default culling, not to whatever was set before the call.
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

// Measures from where DrawOnMap last put the symbol, so the answer is as old as that drawing.
// Before the first one the icon lies at (-1000, -1000), out of reach of pixels on the map. An
// offset of (5, 6) is 7.8 pixels and hits; exactly 8 does not.
bool CRFSource::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    const float dx = static_cast<float>(pPixel->x - m_ptMapIcon.x);
    const float dy = static_cast<float>(pPixel->y - m_ptMapIcon.y);
    return std::sqrt(dx * dx + dy * dy) < static_cast<float>(kIconHalfSize);
}

void CRFSource::DrawOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    // Pixels per world unit, taken from the width and used for both axes: 800 pixels over a view
    // of 0 to 400 give 2, so x = 100 is drawn at 200.
    const float s = static_cast<float>(size[0]) / (view[2] - view[0]);
    m_ptMapIcon.x = static_cast<LONG>((GetWorldMatrix()->_41 - view[0]) * s);
    m_ptMapIcon.y = static_cast<LONG>(s * (GetWorldMatrix()->_42 - view[1]));
    const int mx = static_cast<int>(m_ptMapIcon.x);
    const int my = static_cast<int>(m_ptMapIcon.y);
    const QColor fill = GetSelected() == this ? QColor(128, 255, 128) : QColor(255, 255, 0);
    pPainter->save();
    pPainter->setPen(QPen(fill, 1));
    pPainter->setBrush(fill);
    pPainter->drawEllipse(QRect(mx - kIconHalfSize, my - kIconHalfSize, 2 * kIconHalfSize, 2 * kIconHalfSize));
    pPainter->setPen(QPen(Qt::black, 1));
    pPainter->drawLine(mx - kIconHalfSize, my, mx + kIconHalfSize, my);
    pPainter->drawLine(mx, my - kIconHalfSize, mx, my + kIconHalfSize);
    pPainter->restore();
}
