// The mesh list and loading a mesh's device data.
#include "scene/meshes/Mesh.h"

#include "app/log/Log.h"
#include "platform/d3dx/D3DX.h"
#include "platform/fs/ReadFile.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "resources/MudTexture.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/XFileLoadFailure.h"
#include "scene/render/TextureCache.h"

#include <new>

// Keeps one mesh object per properties record in a doubly linked list and fills it with device
// data. Acquire finds or creates the entry, and Release deletes it with the last reference.
// RestoreDeviceObjects then loads the geometry if level 0 is empty, creates what all meshes share,
// and builds the low-resolution box last, because that box needs the bounds found during loading.
// The mud texture, vertex declaration and box index buffer are static and outlive any single mesh,
// so they have their own delete call.
CMesh* CMesh::s_pHead = nullptr;
CMesh* CMesh::s_pTail = nullptr;
int CMesh::s_nCount = 0;
IDirect3DTexture9* CMesh::s_pMudTexture = nullptr;
IDirect3DIndexBuffer9* CMesh::s_pLoresIB = nullptr;
IDirect3DVertexDeclaration9* CMesh::s_pPositionNormalDecl = nullptr;
bool CMesh::s_bLoresMissingReported = false;
bool CMesh::s_bLodOverride = false;
int CMesh::s_nLodOverride = 0;

using platform::gfx::SafeRelease;

namespace {

// Full mipmap chain, triangle filter with mirroring.
constexpr DWORD kNormalMapFilter = 0x70004;
// The artist's own mud, loaded over the embedded one on request.
constexpr const char* kMudTextureFile = "MuddyRam.png";

void Log(const std::string& text) { LogPrint(text.c_str(), false); }

// Width, height and mip count are left to D3DX, and the pixels are converted to 32-bit ARGB
// whatever the file holds. The managed pool lets the texture survive a device reset without being
// loaded again.
HRESULT LoadTexture(IDirect3DDevice9* pDevice, const std::string& path, IDirect3DTexture9** ppTexture)
{
    return D3DXCreateTextureFromFileExA(pDevice, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
        D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, kNormalMapFilter, kNormalMapFilter, 0, nullptr, nullptr, ppTexture);
}

} // namespace

// Records are compared by address, so two records with equal contents get two meshes. A mesh found
// here gains a reference; a new one starts at 1 through its member initialiser, so either way the
// caller owes one Release. The result is null when memory runs out, and nothing is loaded yet in a
// new mesh.
CMesh* CMesh::Acquire(CMeshProperties* pProperties)
{
    for (CMesh* p = s_pHead; p; p = p->m_pNext) {
        if (p->m_pProperties == pProperties) {
            ++p->m_nReferences;
            return p;
        }
    }
    return new (std::nothrow) CMesh(pProperties);
}

// Appends the new mesh at the tail, so walking from GetFirst visits meshes in order of creation.
// No device is needed here; loading waits for RestoreDeviceObjects.
CMesh::CMesh(CMeshProperties* pProperties) : m_pProperties(pProperties)
{
    D3DXMatrixIdentity(&m_matTransform);
    m_pPrev = s_pTail;
    if (s_pTail)
        s_pTail->m_pNext = this;
    else
        s_pHead = this;
    s_pTail = this;
    ++s_nCount;
}

// Unlinks the mesh before freeing its data. With no neighbour on one side, the head or tail
// pointer moves instead, so removing the only mesh leaves both null.
CMesh::~CMesh()
{
    --s_nCount;
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    else
        s_pHead = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
    else
        s_pTail = m_pPrev;
    DeleteDeviceObjects();
}

// The object may be gone when this returns, so the caller must not touch its pointer afterwards.
void CMesh::Release()
{
    if (--m_nReferences <= 0)
        delete this;
}

const char* CMesh::GetXFileName() const { return m_pProperties->m_szXFile[0]; }

std::string CMesh::ModelsPath(const char* pszName) const { return std::string("Models\\") + pszName; }

// Can be called repeatedly: each stage creates just what is absent. A filled level 0 marks the
// geometry as loaded, so a changed file name takes effect only after DeleteDeviceObjects has
// emptied that slot.
HRESULT CMesh::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!m_pLodMesh[0]) {
        const HRESULT hr = LoadGeometry(pDevice);
        if (FAILED(hr))
            return hr;
    }
    const HRESULT hr = RestoreStaticObjects(pDevice);
    if (FAILED(hr))
        return hr;
    return RestoreLoresMesh(pDevice);
}

// The order matters: materials must exist before brightness and contrast are applied, and the
// optional levels must be in place before normals and the normal map's vertex layout are added,
// since both of those steps run over every level. Level 0 and its materials are required, while a
// missing shadow mesh, further level or normal map does not fail the load.
HRESULT CMesh::LoadGeometry(IDirect3DDevice9* pDevice)
{
    // What failed before belongs to the file that was loaded then: the
    // planner refuses new objects of a mesh that holds a load error.
    m_strLoadError.clear();
    ID3DXBuffer* pMaterials = nullptr;
    const std::string path = ModelsPath(GetXFileName());
    HRESULT hr = S_OK;
    {
        // The load error below says why the file was not read, once.
        platform::fs::CallerSaysRefusals callerSays;
        hr = D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, pDevice, nullptr, &pMaterials, nullptr,
            &m_dwMaterialCount, &m_pLodMesh[0]);
    }
    // The count goes back to 0 along with the mesh, so loops over the materials do nothing after a
    // failed load.
    if (FAILED(hr)) {
        m_dwMaterialCount = 0;
        SafeRelease(m_pLodMesh[0]);
        SafeRelease(pMaterials);
        m_strLoadError = DescribeXFileLoadFailure(path, hr);
        return hr;
    }
    hr = LoadMaterials(pDevice, pMaterials);
    // The texture names read by LoadMaterials live inside this buffer, so it can be released only
    // after that call; the material colours have been copied by then.
    SafeRelease(pMaterials);
    if (FAILED(hr))
        return hr;
    ApplyBrightnessContrast();
    if (FAILED(hr = CalculateBoundingBox()))
        return hr;
    LoadOptionalMeshes(pDevice);
    if (FAILED(hr = AddMissingNormals()))
        return hr;
    LoadNormalMap(pDevice);
    // Reached only on full success. On the failing paths the reported text stays, which is how
    // TakeLoadErrorReport recognises a repeat of the same failure.
    m_strReportedLoadError.clear();
    return D3D_OK;
}

// Fills four parallel arrays indexed by material number. A mesh with no materials is valid and
// succeeds at once, but a nonzero count without a buffer is an error that also drops level 0.
HRESULT CMesh::LoadMaterials(IDirect3DDevice9* pDevice, ID3DXBuffer* pMaterials)
{
    if (m_dwMaterialCount == 0)
        return D3D_OK;
    if (!pMaterials) {
        m_strLoadError = std::string("Material buffer expected ") + GetXFileName();
        m_dwMaterialCount = 0;
        SafeRelease(m_pLodMesh[0]);
        return E_FAIL;
    }
    const auto* records = static_cast<const D3DXMATERIAL*>(pMaterials->GetBufferPointer());
    m_pBaseMaterials.resize(m_dwMaterialCount);
    m_pAdjustedMaterials.resize(m_dwMaterialCount);
    m_pWorkingMaterials.resize(m_dwMaterialCount);
    // The slots start null because a material without a texture name is skipped below, and the
    // clean-up tests each slot before releasing it.
    m_pTextures.assign(m_dwMaterialCount, nullptr);
    for (DWORD i = 0; i < m_dwMaterialCount; ++i) {
        D3DMATERIAL9 material = records[i].MatD3D;
        // The files carry no ambient colour; the diffuse one stands in.
        material.Ambient = material.Diffuse;
        m_pAdjustedMaterials[i] = material;
        m_pBaseMaterials[i] = material;
        if (records[i].pTextureFilename)
            m_pTextures[i] = CTextureCache::Acquire(pDevice, ModelsPath(records[i].pTextureFilename).c_str());
    }
    return D3D_OK;
}

// A file that is there but refused for what it is (a folder, too large) has
// been said by the reader, with its reason: "Did NOT find" would say it
// again, and wrongly.
void CMesh::LoadOptionalMeshes(IDirect3DDevice9* pDevice)
{
    const CMeshProperties& props = *m_pProperties;
    if (props.m_szShadowMesh[0]) {
        const std::string path = ModelsPath(props.m_szShadowMesh);
        if (FAILED(D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, pDevice, nullptr, nullptr, nullptr, nullptr,
                                      &m_pShadowMesh))) {
            SafeRelease(m_pShadowMesh);
            if (!platform::fs::IsRefused(path, platform::fs::FileKind::kMesh))
                Log(std::string("Did NOT find a shadow mesh for ") + GetXFileName() + " Named " + path);
        } else {
            Log(std::string("Found a shadow mesh for ") + GetXFileName());
        }
    }
    // Starts at 1 because level 0 is loaded by LoadGeometry. A level that is unnamed or cannot be
    // loaded stays null, so users of the array must expect gaps.
    for (int i = 1; i < kLodCount; ++i) {
        if (!props.m_szXFile[i][0])
            continue;
        const std::string path = ModelsPath(props.m_szXFile[i]);
        if (FAILED(D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, pDevice, nullptr, nullptr, nullptr, nullptr,
                                      &m_pLodMesh[i]))) {
            SafeRelease(m_pLodMesh[i]);
            if (!platform::fs::IsRefused(path, platform::fs::FileKind::kMesh))
                Log(std::string("Did NOT find a LOD geometry for ") + GetXFileName() + " named " + path);
        } else {
            Log(std::string("Found a LOD geometry for ") + GetXFileName() + " named " + path);
        }
    }
}

// Gives normals to each loaded level that lacks them, since lighting needs them. Vertices cannot
// be widened in place, so the mesh is cloned into a format with room for a normal and the normals
// are then computed from the faces.
HRESULT CMesh::AddMissingNormals()
{
    for (ID3DXMesh*& pMesh : m_pLodMesh) {
        // GetFVF gives 0 when a layout has no equivalent FVF code; such a mesh cannot go through
        // CloneMeshFVF and keeps its layout.
        if (!pMesh || pMesh->GetFVF() == 0 || (pMesh->GetFVF() & D3DFVF_NORMAL))
            continue;
        ID3DXMesh* pClone = nullptr;
        HRESULT hr = pMesh->CloneMeshFVF(pMesh->GetOptions(), pMesh->GetFVF() | D3DFVF_NORMAL, nullptr, &pClone);
        if (FAILED(hr)) {
            MessageBox(nullptr, "CloneMeshFVF() failed", "CMesh class constructor", MB_OK);
            return hr;
        }
        // The loop variable is a reference into m_pLodMesh, so this swap replaces the level
        // itself. The old mesh is released only once the clone exists, so a failed clone leaves
        // the slot filled.
        pMesh->Release();
        pMesh = pClone;
        if (FAILED(hr = D3DXComputeNormals(pMesh, nullptr))) {
            MessageBox(nullptr, "D3DXComputeNormals() failed", "CMesh class constructor", MB_OK);
            return hr;
        }
    }
    return D3D_OK;
}

// Besides loading the texture, converts every level it can to the layout with tangent and
// binormal. Without a usable texture it returns early and the meshes keep their ordinary layout.
void CMesh::LoadNormalMap(IDirect3DDevice9* pDevice)
{
    const char* pszName = m_pProperties->m_szNormalMap;
    if (!pszName[0])
        return;
    if (FAILED(LoadTexture(pDevice, ModelsPath(pszName), &m_pNormalMap))) {
        SafeRelease(m_pNormalMap);
        if (!platform::fs::IsRefused(ModelsPath(pszName), platform::fs::FileKind::kPicture))
            Log(std::string("Did NOT find a normal map for ") + GetXFileName() + " named " + pszName);
        return;
    }
    Log(std::string("Found a normal map for ") + GetXFileName());
    // Position as four floats, normal, uv, tangent, binormal: 60 bytes.
    const D3DVERTEXELEMENT9 bump[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 16, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 28, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 36, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TANGENT, 0},
        {0, 48, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BINORMAL, 0},
        D3DDECL_END(),
    };
    for (ID3DXMesh*& pMesh : m_pLodMesh) {
        ID3DXMesh* pClone = nullptr;
        // A level that cannot be cloned keeps its former layout, while the remaining levels are
        // still converted.
        if (!pMesh || FAILED(pMesh->CloneMesh(D3DXMESH_MANAGED, bump, pDevice, &pClone)))
            continue;
        pMesh->Release();
        pMesh = pClone;
        // Normals come before tangents because the tangent step uses them. This also replaces any
        // normals that came from the file.
        D3DXComputeNormals(pMesh, nullptr);
        D3DXComputeTangent(pMesh, 0, 0, 0, TRUE, nullptr);
    }
}

// Loads into a local pointer first, so the shared texture is given up only once its replacement
// exists. The new texture stays until DeleteStaticDeviceObjects; after that, RestoreStaticObjects
// brings back the embedded one.
bool CMesh::ReloadMudTexture(IDirect3DDevice9* pDevice)
{
    IDirect3DTexture9* pTexture = nullptr;
    if (!pDevice || FAILED(LoadTexture(pDevice, std::string("Models\\") + kMudTextureFile, &pTexture)) || !pTexture) {
        // The old texture stays: muddy vehicles keep their mud. A picture
        // refused for what it is, or its size, has been said by the reader.
        if (!platform::fs::IsRefused(std::string("Models\\") + kMudTextureFile, platform::fs::FileKind::kPicture))
            Log("Failed to reload the mud texture");
        return false;
    }
    SafeRelease(s_pMudTexture);
    s_pMudTexture = pTexture;
    return true;
}

// The mud texture is required and its failure is returned. A failed vertex declaration is only
// logged, and because its pointer stays null the next call tries again.
HRESULT CMesh::RestoreStaticObjects(IDirect3DDevice9* pDevice)
{
    if (!s_pMudTexture) {
        const HRESULT hr = D3DXCreateTextureFromResourceExA(pDevice, nullptr, MudTextureResource(), D3DX_DEFAULT,
            D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, kNormalMapFilter, kNormalMapFilter, 0,
            nullptr, nullptr, &s_pMudTexture);
        if (FAILED(hr)) {
            s_pMudTexture = nullptr;
            MessageBox(nullptr, "Failed to create mud texture", "CMesh::RestoreDeviceObjects()", MB_OK);
            return hr;
        }
    }
    if (!s_pPositionNormalDecl) {
        // Position at byte 0 and normal at byte 12 make 24 bytes, the layout of the low-resolution
        // box's vertices.
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
            D3DDECL_END(),
        };
        if (FAILED(pDevice->CreateVertexDeclaration(elements, &s_pPositionNormalDecl))) {
            SafeRelease(s_pPositionNormalDecl);
            Log("FAILURE: CMesh::RestoreDeviceObjects...create vertex declaration().");
        }
    }
    return D3D_OK;
}

// Emptying level 0 is what makes the next RestoreDeviceObjects read the files again. The material
// count must drop to 0 together with the arrays it bounds. The computed bounds are left at their
// last values.
void CMesh::DeleteDeviceObjects()
{
    for (ID3DXMesh*& pMesh : m_pLodMesh)
        SafeRelease(pMesh);
    SafeRelease(m_pShadowMesh);
    SafeRelease(m_pNormalMap);
    SafeRelease(m_pLoresVB);
    for (CTextureCache* pTexture : m_pTextures)
        if (pTexture)
            pTexture->Release();
    m_pTextures.clear();
    m_pBaseMaterials.clear();
    m_pAdjustedMaterials.clear();
    m_pWorkingMaterials.clear();
    m_dwMaterialCount = 0;
}

void CMesh::DeleteStaticDeviceObjects()
{
    SafeRelease(s_pMudTexture);
    SafeRelease(s_pPositionNormalDecl);
    SafeRelease(s_pLoresIB);
}

// The level is clamped to the valid indices of the level array even when the override is off: -2
// becomes 0 and 7 becomes 3.
void CMesh::SetLodOverride(bool bOn, int nLod)
{
    s_bLodOverride = bOn;
    s_nLodOverride = nLod < 0 ? 0 : nLod >= kLodCount ? kLodCount - 1 : nLod;
}
