// A mesh's bounds, placement, low-resolution box and material colours.
#include "scene/meshes/Mesh.h"

#include "platform/win/MessageBox.h"
#include "scene/meshes/MeshProperties.h"

#include <algorithm>
#include <cfloat>

namespace {

struct PositionNormal {
    float x, y, z, nx, ny, nz;
};

float Clamp01(float v) { return v <= 0 ? 0.0f : v >= 1 ? 1.0f : v; }

// Brightness is added first and clamped, then contrast bends the result. Positive contrast pushes
// values away from the middle: with 0.5, 0.8 becomes 1 - 0.5 * 0.2 = 0.9 and 0.2 becomes 0.1.
// Negative contrast pulls them towards 0.5: with -0.5, 0.8 becomes 0.65 and 0.2 becomes 0.35. A
// contrast of 0 changes nothing, and -1 turns every value into 0.5.
float AdjustChannel(float channel, float brightness, float c)
{
    const float b = Clamp01(channel + brightness);
    float result;
    if (b > 0.5f)
        result = c > 0 ? 1 - (1 - c) * (1 - b) : (c + 1) * (b - 0.5f) + 0.5f;
    else
        result = c > 0 ? b * (1 - c) : 0.5f - (c + 1) * (0.5f - b);
    return Clamp01(result);
}

void AdjustColor(D3DCOLORVALUE& color, float brightness, float contrast)
{
    // A colour with no alpha at all is left as it is.
    if (color.a == 0)
        return;
    color.r = AdjustChannel(color.r, brightness, contrast);
    color.g = AdjustChannel(color.g, brightness, contrast);
    color.b = AdjustChannel(color.b, brightness, contrast);
}

// Makes sure the caller gets a failure code: if hr happens to hold a success value, E_FAIL is
// returned instead.
HRESULT Fail(HRESULT hr, const char* text)
{
    MessageBox(nullptr, text, "CMesh::RestoreLoresMesh()", MB_OK);
    return FAILED(hr) ? hr : E_FAIL;
}

} // namespace

// Needs level 0 to be loaded. On failure the reason is left in m_strLoadError and the previous
// bounds stay.
HRESULT CMesh::CalculateBoundingBox()
{
    ID3DXMesh* pMesh = m_pLodMesh[0];
    const DWORD dwVertices = pMesh->GetNumVertices();
    IDirect3DVertexBuffer9* pVB = nullptr;
    HRESULT hr = pMesh->GetVertexBuffer(&pVB);
    if (FAILED(hr)) {
        m_strLoadError = "GetVertexBuffer() failed.  CMesh::CalculateBoundingBox()";
        return hr;
    }
    D3DVERTEXBUFFER_DESC desc;
    void* pData = nullptr;
    if (FAILED(hr = pVB->GetDesc(&desc))) {
        m_strLoadError = "GetDesc() failed.  CMesh::CalculateBoundingBox()";
    } else if (FAILED(hr = pVB->Lock(0, 0, &pData, D3DLOCK_READONLY))) {
        m_strLoadError = "Failed to lock mesh vertex buffer.  CMesh::CalculateBoundingBox()";
    }
    // GetVertexBuffer added a reference, so the buffer has to be released on this path too. No
    // unlock is needed, because the lock is the last step that can fail.
    if (FAILED(hr)) {
        pVB->Release();
        return hr;
    }
    // The stride is derived from the buffer size, so the scan works for any vertex layout that
    // begins with three position floats; 2400 bytes for 100 vertices gives 24.
    const DWORD dwStride = desc.Size / dwVertices;
    // Starting with the box inside out lets the first vertex set both corners.
    m_vBoxMax = D3DXVECTOR3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    m_vBoxMin = D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX);
    for (DWORD i = 0; i < dwVertices; ++i) {
        const float* p = reinterpret_cast<const float*>(static_cast<const BYTE*>(pData) + i * dwStride);
        const D3DXVECTOR3 v(p[0], p[1], p[2]);
        D3DXVec3Minimize(&m_vBoxMin, &m_vBoxMin, &v);
        D3DXVec3Maximize(&m_vBoxMax, &m_vBoxMax, &v);
    }
    pVB->Unlock();
    pVB->Release();
    UpdateTransform();
    return D3D_OK;
}

// Uses only the stored raw box and the record, so it can be run again after a placement setting
// changes, without reading vertices.
void CMesh::UpdateTransform()
{
    m_matTransform = m_pProperties->m_matTransform;
    D3DXVECTOR3 q, r;
    D3DXVec3TransformCoord(&q, &m_vBoxMin, &m_matTransform);
    D3DXVec3TransformCoord(&r, &m_vBoxMax, &m_matTransform);
    // The origin mode decides the translation. For corners q = (0, -1, 2) and r = (4, 1, 6),
    // bottom centre gives (-2, 0, -2) and centre gives (-2, 0, -4). An unlisted mode keeps the
    // record's own translation.
    switch (m_pProperties->m_dwFlags & CMeshProperties::kOriginMask) {
    case CMeshProperties::kOriginNative:
        m_matTransform._41 = m_matTransform._42 = m_matTransform._43 = 0;
        break;
    case CMeshProperties::kOriginBottomCenter:
        m_matTransform._41 = -(q.x + r.x) / 2;
        m_matTransform._42 = -(q.y + r.y) / 2;
        m_matTransform._43 = -q.z;
        break;
    case CMeshProperties::kOriginCenter:
        m_matTransform._41 = -(q.x + r.x) / 2;
        m_matTransform._42 = -(q.y + r.y) / 2;
        m_matTransform._43 = -(q.z + r.z) / 2;
        break;
    default:
        break;
    }
    const float s = m_pProperties->m_fScalingFactor;
    // Row 3 is the translation, so the offset is scaled along with the axes and the chosen origin
    // stays put. Column 3 is skipped to keep w at 1.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            m_matTransform.m[row][col] *= s;
    D3DXVec3TransformCoord(&q, &m_vBoxMin, &m_matTransform);
    D3DXVec3TransformCoord(&r, &m_vBoxMax, &m_matTransform);
    // Rotation or mirroring can swap the corners on an axis, so they are sorted again before the
    // size is taken.
    D3DXVec3Minimize(&m_vTransformedMin, &q, &r);
    D3DXVec3Maximize(&m_vTransformedMax, &q, &r);
    m_vSize = m_vTransformedMax - m_vTransformedMin;
    // The radius is half the box diagonal and the other measure is the average of the three half
    // sizes. A size of (4, 2, 4) gives 6 / 2 = 3 and 10 / 6, about 1.67.
    m_fRadius = D3DXVec3Length(&m_vSize) / 2;
    m_fMeanHalfExtent = (m_vSize.x + m_vSize.y + m_vSize.z) / 6;
    m_vCenter = (m_vTransformedMin + m_vTransformedMax) / 2;
}

void CMesh::GetBoundingBox(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) const
{
    *pMin = m_vTransformedMin;
    *pMax = m_vTransformedMax;
}

float CMesh::GetBoundingSphere(D3DXVECTOR3* pCenter) const
{
    *pCenter = m_vCenter;
    return m_fRadius;
}

// Shares its centre with GetBoundingSphere but returns the mean half extent, which is never larger
// than that radius, so corners of the box can lie outside this sphere.
float CMesh::GetPickSphere(D3DXVECTOR3* pCenter) const
{
    *pCenter = m_vCenter;
    return m_fMeanHalfExtent;
}

HRESULT CMesh::CreateLoresIndexBuffer(IDirect3DDevice9* pDevice)
{
    // 72 bytes hold 36 indices of 2 bytes: six faces of two triangles each. The default pool does
    // not survive a device reset, so the buffer must be released before one.
    HRESULT hr = pDevice->CreateIndexBuffer(72, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &s_pLoresIB, nullptr);
    if (FAILED(hr)) {
        s_pLoresIB = nullptr;
        return Fail(hr, "Failed to create low-resolution index buffer");
    }
    WORD* pIndices = nullptr;
    if (FAILED(hr = s_pLoresIB->Lock(0, 0, reinterpret_cast<void**>(&pIndices), 0)))
        return Fail(hr, "Failed to lock low-resolution Index buffer");
    for (WORD f = 0; f < 6; ++f) {
        // Each face owns four consecutive vertices and is split along the diagonal from its first
        // to its third. Face 1 gets 4, 5, 6 and 4, 6, 7.
        const WORD b = WORD(4 * f);
        const WORD face[6] = {b, WORD(b + 1), WORD(b + 2), b, WORD(b + 2), WORD(b + 3)};
        std::copy(face, face + 6, pIndices + 6 * f);
    }
    s_pLoresIB->Unlock();
    return D3D_OK;
}

HRESULT CMesh::RestoreLoresMesh(IDirect3DDevice9* pDevice)
{
    HRESULT hr;
    if (!s_pLoresIB && FAILED(hr = CreateLoresIndexBuffer(pDevice)))
        return hr;
    // An existing buffer is not refilled, so a changed raw box shows up only after
    // DeleteDeviceObjects has released it.
    if (m_pLoresVB)
        return D3D_OK;
    if (FAILED(hr = pDevice->CreateVertexBuffer(576, 0, D3DFVF_XYZ | D3DFVF_NORMAL, D3DPOOL_DEFAULT, &m_pLoresVB,
                                                nullptr))) {
        m_pLoresVB = nullptr;
        return Fail(hr, "Failed to create low-resolution vertex buffer");
    }
    PositionNormal* v = nullptr;
    if (FAILED(hr = m_pLoresVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
        return Fail(hr, "Failed to lock low-resolution vertex buffer");
    const float x0 = m_vBoxMin.x, y0 = m_vBoxMin.y, z0 = m_vBoxMin.z;
    const float x1 = m_vBoxMax.x, y1 = m_vBoxMax.y, z1 = m_vBoxMax.z;
    // The eight corners appear three times each, because every face needs its own normal: 24
    // vertices of 24 bytes fill the 576-byte buffer. The order within each group of four must run
    // around the face to match the index pattern.
    const PositionNormal box[24] = {
        {x0, y0, z0, -1, 0, 0}, {x0, y0, z1, -1, 0, 0}, {x0, y1, z1, -1, 0, 0}, {x0, y1, z0, -1, 0, 0},
        {x1, y1, z0, 1, 0, 0}, {x1, y1, z1, 1, 0, 0}, {x1, y0, z1, 1, 0, 0}, {x1, y0, z0, 1, 0, 0},
        {x0, y1, z0, 0, 1, 0}, {x0, y1, z1, 0, 1, 0}, {x1, y1, z1, 0, 1, 0}, {x1, y1, z0, 0, 1, 0},
        {x1, y0, z0, 0, -1, 0}, {x1, y0, z1, 0, -1, 0}, {x0, y0, z1, 0, -1, 0}, {x0, y0, z0, 0, -1, 0},
        {x1, y0, z1, 0, 0, 1}, {x1, y1, z1, 0, 0, 1}, {x0, y1, z1, 0, 0, 1}, {x0, y0, z1, 0, 0, 1},
        {x0, y0, z0, 0, 0, -1}, {x0, y1, z0, 0, 0, -1}, {x1, y1, z0, 0, 0, -1}, {x1, y0, z0, 0, 0, -1},
    };
    std::copy(box, box + 24, v);
    m_pLoresVB->Unlock();
    return D3D_OK;
}

void CMesh::ApplyBrightnessContrast()
{
    const float brightness = m_pProperties->m_fBrightness;
    const float contrast = m_pProperties->m_fContrast;
    for (DWORD i = 0; i < m_dwMaterialCount; ++i) {
        D3DMATERIAL9& m = m_pAdjustedMaterials[i];
        // Starting from the base copy each time keeps repeated calls from adding up. Specular
        // colour and power pass through unchanged.
        m = m_pBaseMaterials[i];
        AdjustColor(m.Diffuse, brightness, contrast);
        AdjustColor(m.Ambient, brightness, contrast);
        AdjustColor(m.Emissive, brightness, contrast);
    }
}

// The material is copied, so the caller's need not outlive the call. Null only clears the flag;
// the stored copy remains but is no longer marked as active.
void CMesh::SetOverrideMaterial(const D3DMATERIAL9* pMaterial)
{
    m_bOverrideMaterial = pMaterial ? 1 : 0;
    if (pMaterial)
        m_OverrideMaterial = *pMaterial;
}

// A highlight needs both a positive power and some specular colour. The override material is not
// considered, and a mesh without loaded materials gives false.
bool CMesh::HasSpecularMaterial() const
{
    for (const D3DMATERIAL9& m : m_pBaseMaterials)
        if (m.Power > 0 && (m.Specular.r > 0 || m.Specular.g > 0 || m.Specular.b > 0))
            return true;
    return false;
}
