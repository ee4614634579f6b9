// A building's device objects: the shared atlas texture, index buffers and
// vertex declaration, and the building's own mesh, face box, outline box
// and shadow volume.
#include "buildings/Building.h"

#include "app/log/Log.h"
#include "buildings/BuildingMeshWriter.h"
#include "buildings/BuildingPropertiesDialog.h"
#include "environment/ShadowVolume.h"
#include "mission/PhotoOp.h"
#include "platform/d3dx/D3DX.h"
#include "platform/fs/ReadFile.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"

#include <cstdio>
#include <cstring>
#include <memory>

IDirect3DTexture9* CBuilding::s_pTexture = nullptr;
// Set when the atlas could not be loaded, so that later buildings don't try again.
// DeleteDeviceObjects clears it, which allows one fresh try afterwards.
bool CBuilding::s_bTextureFailed = false;
IDirect3DIndexBuffer9* CBuilding::s_pFaceIB = nullptr;
IDirect3DIndexBuffer9* CBuilding::s_pOutlineIB = nullptr;
IDirect3DVertexDeclaration9* CBuilding::s_pDecl = nullptr;
IDirect3DVertexDeclaration9* CBuilding::s_pFaceDecl = nullptr;

using platform::gfx::SafeRelease;

namespace {

constexpr const char* kRestoreCaption = "CBuilding::RestoreDeviceObjects()";
// The atlas's triangle filter with mirroring, for the image and its mips.
constexpr DWORD kAtlasFilter = 0x70004;
// How far the selection outline stands clear of the walls and the roof.
constexpr float kOutlineClearance = 0.03f;

// Creates a buffer through make and fills it with the bytes; failures are
// logged with their captions and shown.
template <class Buffer, class Make>
HRESULT MakeFilled(Buffer*& pBuffer, Make make, const void* pData, UINT nBytes, const char* pszCreate,
                   const char* pszLock)
{
    HRESULT hr = make(&pBuffer);
    if (FAILED(hr)) {
        pBuffer = nullptr;
        LogD3DError(hr, pszCreate, true);
        return hr;
    }
    void* p = nullptr;
    // An offset and size of 0 lock the whole buffer, so nBytes must not exceed the size that make
    // asked for.
    hr = pBuffer->Lock(0, 0, &p, 0);
    if (FAILED(hr)) {
        LogD3DError(hr, pszLock, true);
        return hr;
    }
    std::memcpy(p, pData, nBytes);
    pBuffer->Unlock();
    return S_OK;
}

} // namespace

// Builds what this building needs to be drawn; the shared objects are made by whichever building
// comes first. While m_pVB is set the call does nothing, so new geometry needs ReleaseOwnBuffers
// first, as in Rebuild.
HRESULT CBuilding::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (m_pVB)
        return S_OK;
    HRESULT hr = CreateSharedObjects(pDevice);
    if (SUCCEEDED(hr))
        hr = CreateFaceBox(pDevice);
    if (SUCCEEDED(hr))
        hr = CreateOutlineBox(pDevice);
    if (SUCCEEDED(hr))
        hr = CreateMeshBuffers(pDevice);
    if (FAILED(hr))
        return hr;
    // The offsets must follow the layout of BUILDINGVERTEX: position at 0, normal at 12, texture
    // coordinates at 24 and colour coordinates at 32, 40 bytes in all. A failure is logged but
    // does not stop the restore; s_pDecl stays null, and the next building to be restored tries
    // again.
    if (!s_pDecl) {
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
            {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            {0, 32, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
            D3DDECL_END(),
        };
        IDirect3DVertexDeclaration9* pMade = nullptr;
        if (FAILED(pDevice->CreateVertexDeclaration(elements, &pMade))) {
            SafeRelease(pMade);
            LogPrint("FAILURE: CBuilding::RestoreDeviceObjects...create vertex declaration().", false);
        } else {
            s_pDecl = pMade;
        }
    }
    if (!s_pFaceDecl) {
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
            D3DDECL_END(),
        };
        if (FAILED(pDevice->CreateVertexDeclaration(elements, &s_pFaceDecl)))
            SafeRelease(s_pFaceDecl);
    }
    // Comes after CreateMeshBuffers because it takes m_fBoundRadius, and UpdateBounds has by then
    // been called for the current description.
    CreateShadowVolume();
    return S_OK;
}

// Each object is made only while its pointer is null, so one set serves all buildings. A missing
// atlas is not an error to the caller, but a missing index buffer is, as the faces or the outline
// could not be drawn without it.
HRESULT CBuilding::CreateSharedObjects(IDirect3DDevice9* pDevice)
{
    if (!s_pTexture && !s_bTextureFailed) {
        // D3DX_DEFAULT takes the size from the picture, a mip count of 0 asks for the full chain
        // and a colour key of 0 turns keying off. The managed pool keeps the texture across a
        // device reset; the default-pool buffers below must be released before one.
        const HRESULT hr = D3DXCreateTextureFromFileExA(pDevice, "Building.tga", D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
                                                        D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, kAtlasFilter, kAtlasFilter,
                                                        0, nullptr, nullptr, &s_pTexture);
        if (FAILED(hr)) {
            s_pTexture = nullptr;
            // Tried once for the whole town, not once a building: a town of
            // hundreds read it, and said it, hundreds of times, and stood
            // without a building. They are drawn without their atlas.
            s_bTextureFailed = true;
            // A picture there but refused has been said by the reader.
            if (!platform::fs::IsRefused("Building.tga", platform::fs::FileKind::kPicture))
                LogD3DError(hr, "Loading texture in CBuilding::RestoreDeviceObjects()", true);
        }
    }
    // Two triangles for each four-corner face of CreateFaceBox. The numbers don't depend on a
    // building's size, so one buffer is enough. Face 1 starts at b = 4 and gives 4, 5, 6 and 4, 6,
    // 7.
    if (!s_pFaceIB) {
        WORD indices[kFaceCount * 6];
        for (int f = 0; f < kFaceCount; ++f) {
            const WORD b = WORD(4 * f);
            const WORD face[6] = {b, WORD(b + 1), WORD(b + 2), b, WORD(b + 2), WORD(b + 3)};
            std::memcpy(indices + 6 * f, face, sizeof face);
        }
        const HRESULT hr = MakeFilled(
            s_pFaceIB,
            [&](IDirect3DIndexBuffer9** pp) {
                return pDevice->CreateIndexBuffer(sizeof indices, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, pp, nullptr);
            },
            indices, sizeof indices, "Creating index buffer in CBuilding::RestoreDeviceObjects()",
            "Locking index buffer in CBuilding::RestoreDeviceObjects()");
        if (FAILED(hr))
            return hr;
    }
    // The pairs are corner numbers from CreateOutlineBox, so its order and this list must change
    // together: 0 to 1 rises at (-X, -Y), and 1 to 5 runs along the top at -Y.
    if (!s_pOutlineIB) {
        // The four vertical edges and the four top edges; not the ground's.
        const WORD indices[16] = {0, 1, 1, 2, 2, 3, 4, 5, 5, 6, 6, 7, 1, 5, 2, 6};
        const HRESULT hr = MakeFilled(
            s_pOutlineIB,
            [&](IDirect3DIndexBuffer9** pp) {
                return pDevice->CreateIndexBuffer(sizeof indices, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, pp, nullptr);
            },
            indices, sizeof indices, "Creating wireframe index buffer in CBuilding::RestoreDeviceObjects()",
            "Locking wireframe index buffer in CBuilding::RestoreDeviceObjects()");
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CBuilding::CreateFaceBox(IDirect3DDevice9* pDevice)
{
    // The box is centred on the origin in X and Y and stands on z = 0. Its rows go four to a face,
    // in the order -X, +X, -Y, +Y, top, each four running round the edge as the shared index
    // buffer expects. Corners are repeated because each face needs its own normals.
    const float X = m_Desc.Xdim / 2, Y = m_Desc.Ydim / 2, Z = m_Desc.Zdim;
    // The normals lean towards the neighbouring faces to soften the box's
    // lighting; they are left unnormalised on purpose.
    const PNVERTEX v[kFaceCount * 4] = {
        {{-X, -Y, 0}, {-0.954f, -0.3f, 0}},   {{-X, -Y, Z}, {-0.906f, -0.3f, 0.3f}},
        {{-X, Y, Z}, {-0.906f, 0.3f, 0.3f}},  {{-X, Y, 0}, {-0.954f, 0.3f, 0}},
        {{X, Y, 0}, {0.954f, 0.3f, 0}},       {{X, Y, Z}, {0.906f, 0.3f, 0.3f}},
        {{X, -Y, Z}, {0.906f, -0.3f, 0.3f}},  {{X, -Y, 0}, {0.954f, -0.3f, 0}},
        {{X, -Y, 0}, {0.3f, -0.954f, 0}},     {{X, -Y, Z}, {0.3f, -0.906f, 0.3f}},
        {{-X, -Y, Z}, {-0.3f, -0.906f, 0.3f}}, {{-X, -Y, 0}, {-0.3f, -0.954f, 0}},
        {{-X, Y, 0}, {-0.3f, 0.954f, 0}},     {{-X, Y, Z}, {-0.3f, 0.906f, 0.3f}},
        {{X, Y, Z}, {0.3f, 0.906f, 0.3f}},    {{X, Y, 0}, {0.3f, 0.954f, 0}},
        {{X, -Y, Z}, {0.3f, -0.3f, 0.906f}},  {{X, Y, Z}, {0.3f, 0.3f, 0.906f}},
        {{-X, Y, Z}, {-0.3f, 0.3f, 0.906f}},  {{-X, -Y, Z}, {-0.3f, -0.3f, 0.906f}},
    };
    return MakeFilled(
        m_pFaceVB,
        [&](IDirect3DVertexBuffer9** pp) {
            return pDevice->CreateVertexBuffer(sizeof v, 0, PNVERTEX::FVF, D3DPOOL_DEFAULT, pp, nullptr);
        },
        v, sizeof v, "Creating vertex buffer in CBuilding::RestoreDeviceObjects()",
        "Locking vertex buffer in CBuilding::RestoreDeviceObjects()");
}

HRESULT CBuilding::CreateOutlineBox(IDirect3DDevice9* pDevice)
{
    const float e = kOutlineClearance;
    // Only the sides and the top move out; the foot stays at z = 0. An Xdim of 10 gives X = 5.03.
    const float X = m_Desc.Xdim / 2 + e, Y = m_Desc.Ydim / 2 + e, Z = m_Desc.Zdim + e;
    const D3DXVECTOR3 v[8] = {{-X, -Y, 0}, {-X, -Y, Z}, {-X, Y, Z}, {-X, Y, 0},
                              {X, -Y, 0},  {X, -Y, Z},  {X, Y, Z},  {X, Y, 0}};
    return MakeFilled(
        m_pOutlineVB,
        [&](IDirect3DVertexBuffer9** pp) {
            return pDevice->CreateVertexBuffer(sizeof v, 0, D3DFVF_XYZ, D3DPOOL_DEFAULT, pp, nullptr);
        },
        v, sizeof v, "Creating wireframe vertex buffer in CBuilding::RestoreDeviceObjects()",
        "Locking wireframe vertex buffer in CBuilding::RestoreDeviceObjects()");
}

// Runs GenerateMesh twice, first to count and then to write into arrays in memory, which are then
// copied to the device. Only a full success reaches the bounds and the dialog's triangle count.
HRESULT CBuilding::CreateMeshBuffers(IDirect3DDevice9* pDevice)
{
    // Counted first, so the arrays are no larger than the mesh and never
    // larger than a building's capacities.
    CBuildingMeshWriter counter;
    // The counting run gets a copy, so whatever it does to the description, the writing run starts
    // from the same m_Desc.
    BldgDesc counted = m_Desc;
    GenerateMesh(counted, counter);
    // A mesh over a limit is cut to it rather than refused, and a message at the end gives both
    // figures. The indices are WORDs, so kMaxVertices must not go beyond 65536.
    const int nVertices = std::min(counter.GetVertexCount(), kMaxVertices);
    const int nIndices = std::min(counter.GetIndexCount(), kMaxIndices);
    auto pVertices = std::make_unique<BUILDINGVERTEX[]>(size_t(std::max(nVertices, 1)));
    auto pIndices = std::make_unique<WORD[]>(size_t(std::max(nIndices, 1)));
    CBuildingMeshWriter writer(pVertices.get(), nVertices, pIndices.get(), nIndices);
    GenerateMesh(m_Desc, writer);
    m_nVertexCount = writer.GetWrittenVertexCount();
    HRESULT hr = pDevice->CreateVertexBuffer(UINT(m_nVertexCount) * sizeof(BUILDINGVERTEX), 0, BUILDINGVERTEX::FVF,
                                             D3DPOOL_DEFAULT, &m_pVB, nullptr);
    if (FAILED(hr)) {
        m_pVB = nullptr;
        m_nVertexCount = 0;
        MessageBox(nullptr, "Failed to create vertex buffer for Building", kRestoreCaption, MB_OK);
        return hr;
    }
    void* p = nullptr;
    if (FAILED(hr = m_pVB->Lock(0, 0, &p, 0))) {
        MessageBox(nullptr, "Failed to lock vertex buffer for Building", kRestoreCaption, MB_OK);
        return hr;
    }
    std::memcpy(p, pVertices.get(), size_t(m_nVertexCount) * sizeof(BUILDINGVERTEX));
    m_pVB->Unlock();
    m_nIndexCount = writer.GetWrittenIndexCount();
    hr = pDevice->CreateIndexBuffer(UINT(m_nIndexCount) * sizeof(WORD), 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &m_pIB,
                                    nullptr);
    if (FAILED(hr)) {
        m_pIB = nullptr;
        m_nIndexCount = 0;
        MessageBox(nullptr, "Failed to create index buffer for building", "Building", MB_OK);
        return hr;
    }
    if (FAILED(hr = m_pIB->Lock(0, 0, &p, 0))) {
        MessageBox(nullptr, "Failed to lock Index buffer for building", "Building", MB_OK);
        return hr;
    }
    std::memcpy(p, pIndices.get(), size_t(m_nIndexCount) * sizeof(WORD));
    m_pIB->Unlock();
    char text[96];
    // The totals come from the counter, since the writer's own are held to the arrays and would
    // hide an overflow. The buffers are already filled here, so the message does not fail the
    // call.
    if (counter.GetVertexCount() > kMaxVertices) {
        std::snprintf(text, sizeof text, "Error:  Vertices allocated = %d   Vertices used = %d", kMaxVertices,
                      counter.GetVertexCount());
        MessageBox(nullptr, text, kRestoreCaption, MB_OK);
    }
    if (counter.GetIndexCount() > kMaxIndices) {
        std::snprintf(text, sizeof text, "Error:  Indices allocated = %d   Indices used = %d", kMaxIndices,
                      counter.GetIndexCount());
        MessageBox(nullptr, text, kRestoreCaption, MB_OK);
    }
    UpdateBounds();
    CBuildingPropertiesDialog::ShowTriangleCount(this);
    return S_OK;
}

void CBuilding::CreateShadowVolume()
{
    // Replaced whole rather than updated, since the world matrix and the radius go in through the
    // constructor. Deleting a null pointer does nothing, so the first call needs no test.
    delete m_pShadowVolume;
    m_pShadowVolume = new CShadowVolume(GetWorldMatrix(), 20, 10, this, m_fBoundRadius, 3);
}

// Leaves the shared objects alone, so one building can be rebuilt without touching the others. The
// counts go to 0 along with the buffers they describe.
void CBuilding::ReleaseOwnBuffers()
{
    SafeRelease(m_pVB);
    SafeRelease(m_pFaceVB);
    SafeRelease(m_pOutlineVB);
    SafeRelease(m_pIB);
    m_nVertexCount = m_nIndexCount = 0;
}

// Drops the shared objects as well as this building's own, so it is not the call for a change to
// one building; Rebuild uses ReleaseOwnBuffers for that.
void CBuilding::DeleteDeviceObjects()
{
    ReleaseOwnBuffers();
    SafeRelease(s_pFaceIB);
    SafeRelease(s_pOutlineIB);
    SafeRelease(s_pTexture);
    s_bTextureFailed = false;
    SafeRelease(s_pDecl);
    SafeRelease(s_pFaceDecl);
}

// Brings the buffers in line with a changed description, then the photo ops on the faces, whose
// placement depends on the building's size. Without a device only the bounds are updated, and the
// released buffers wait for the next RestoreDeviceObjects.
void CBuilding::Rebuild()
{
    ReleaseOwnBuffers();
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
    else
        UpdateBounds();
    for (int f = 0; f < kFaceCount; ++f) {
        if (!m_pFacePhotoOps[f])
            continue;
        D3DXMATRIX m;
        D3DXVECTOR2 size;
        GetFaceFrame(f, &m, &size);
        m_pFacePhotoOps[f]->UpdatePlacement(&m, &size);
    }
}
