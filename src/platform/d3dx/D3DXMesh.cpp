/*
 * Holds indexed triangle meshes whose vertex layout is given by an FVF code or a declaration, and
 * converts them between layouts. Create turns either form into one element list, from which the
 * stride, the buffers and later conversions follow. Cloning makes an empty mesh of the same size,
 * then fills it vertex by vertex, matching elements by usage and index. Drawing goes by the
 * attribute table, a list of face runs kept apart from the per-face attributes, so a change to one
 * doesn't update the other.
 */
#include "platform/d3dx/D3DXMesh.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr D3DVERTEXELEMENT9 kEnd = D3DDECL_END();

// Relies on the FLOAT1 to FLOAT4 type codes being consecutive; 3 components give FLOAT3.
BYTE FloatType(int components) { return BYTE(D3DDECLTYPE_FLOAT1 + components - 1); }

UINT TypeSize(BYTE type)
{
    switch (type) {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_SHORT4: return 8;
    default: return 4; // colours, UBYTE4, SHORT2
    }
}

// Returns 0 for types that aren't plain floats, which tells CopyElement to copy raw bytes instead
// of converting.
int FloatCount(BYTE type) { return type <= D3DDECLTYPE_FLOAT4 ? type - D3DDECLTYPE_FLOAT1 + 1 : 0; }

// Each texture set has two bits, from bit 16 up, so set 1 uses bits 18 and 19. The two-component
// format is coded as 0 and falls to the default.
int TexCoordComponents(DWORD fvf, int set)
{
    switch ((fvf >> (set * 2 + 16)) & 3) {
    case D3DFVF_TEXTUREFORMAT1: return 1;
    case D3DFVF_TEXTUREFORMAT3: return 3;
    case D3DFVF_TEXTUREFORMAT4: return 4;
    default: return 2;
    }
}

// The end marker is left out of the list; GetDeclaration puts it back for callers.
std::vector<D3DVERTEXELEMENT9> ElementsOf(const D3DVERTEXELEMENT9* declaration)
{
    std::vector<D3DVERTEXELEMENT9> elements;
    for (const D3DVERTEXELEMENT9* e = declaration; e->Stream != 0xFF && elements.size() < MAX_FVF_DECL_SIZE; ++e)
        elements.push_back(*e);
    return elements;
}

// The pointer leads into the given vector, so it holds only while that vector is unchanged.
const D3DVERTEXELEMENT9* FindElement(const std::vector<D3DVERTEXELEMENT9>& elements, BYTE usage, BYTE index)
{
    for (const D3DVERTEXELEMENT9& e : elements)
        if (e.Usage == usage && e.UsageIndex == index)
            return &e;
    return nullptr;
}

// One element of one vertex, converted between float widths or copied.
void CopyElement(const BYTE* source, const D3DVERTEXELEMENT9* from, BYTE* target, const D3DVERTEXELEMENT9& to)
{
    BYTE* out = target + to.Offset;
    const int n = FloatCount(to.Type);
    // The source lacks this element: it becomes zeros, except that a four-float position gets w 1
    // so it still transforms as a point.
    if (!from) {
        std::memset(out, 0, TypeSize(to.Type));
        if (to.Usage == D3DDECLUSAGE_POSITION && n == 4)
            reinterpret_cast<float*>(out)[3] = 1.0f;
        return;
    }
    const int m = FloatCount(from->Type);
    // Without floats on both sides there is no conversion; the bytes are copied up to the smaller
    // size so neither element is overrun.
    if (n == 0 || m == 0) {
        std::memcpy(out, source + from->Offset, std::min(TypeSize(to.Type), TypeSize(from->Type)));
        return;
    }
    // Defaults are laid down first and then overwritten by the components both sides have. A
    // FLOAT3 position widened to FLOAT4 gets w 1, while FLOAT3 cut to FLOAT2 loses its third
    // value.
    float values[4] = {0, 0, 0, to.Usage == D3DDECLUSAGE_POSITION ? 1.0f : 0.0f};
    std::memcpy(values, source + from->Offset, sizeof(float) * std::min(n, m));
    std::memcpy(out, values, sizeof(float) * n);
}

} // namespace

// Elements are added in the fixed order FVF vertices use, each starting where the last one ended,
// so moving a block changes every later offset. XYZ with a normal and one two-float texture set
// gives offsets 0, 12 and 24, and a 32-byte vertex.
HRESULT D3DXDeclaratorFromFVF(DWORD fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE])
{
    if (!declaration)
        return D3DERR_INVALIDCALL;
    int n = 0;
    WORD offset = 0;
    auto add = [&](BYTE type, BYTE usage, BYTE index) {
        declaration[n++] = {0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index};
        offset = WORD(offset + TypeSize(type));
    };
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    switch (position) {
    case 0: break;
    case D3DFVF_XYZ: add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0); break;
    case D3DFVF_XYZW: add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0); break;
    case D3DFVF_XYZRHW: add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0); break;
    default: {
        // XYZB1 to XYZB5: blend values after the position, the last of them
        // the four bone indices when LASTBETA_UBYTE4 is set.
        if (position < D3DFVF_XYZB1 || position > D3DFVF_XYZB5)
            return D3DERR_INVALIDCALL;
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        // The XYZB codes follow XYZRHW in steps of 2, so the halved difference is the number of
        // blend values. XYZB4 gives 4; with LASTBETA_UBYTE4 that is 3 weights and one set of
        // indices.
        const int betas = int(position - D3DFVF_XYZRHW) / 2;
        const bool indexed = (fvf & D3DFVF_LASTBETA_UBYTE4) != 0;
        const int weights = indexed ? betas - 1 : betas;
        if (weights > 0)
            add(FloatType(std::min(weights, 4)), D3DDECLUSAGE_BLENDWEIGHT, 0);
        if (indexed)
            add(D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0);
        break;
    }
    }
    if (fvf & D3DFVF_NORMAL)
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    if (fvf & D3DFVF_PSIZE)
        add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    if (fvf & D3DFVF_DIFFUSE)
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    if (fvf & D3DFVF_SPECULAR)
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    const int sets = int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    for (int set = 0; set < sets; ++set)
        add(FloatType(TexCoordComponents(fvf, set)), D3DDECLUSAGE_TEXCOORD, BYTE(set));
    declaration[n] = kEnd;
    return D3D_OK;
}

// The size is where the farthest element of the stream ends, not a sum, so gaps count and the
// order of elements doesn't matter.
UINT D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* declaration, DWORD stream)
{
    UINT size = 0;
    for (const D3DVERTEXELEMENT9& e : ElementsOf(declaration))
        if (e.Stream == stream)
            size = std::max(size, UINT(e.Offset + TypeSize(e.Type)));
    return size;
}

ID3DXMesh* ID3DXMesh::Create(IDirect3DDevice9* device, DWORD options, DWORD fvf,
                             const D3DVERTEXELEMENT9* declaration, DWORD faces, DWORD vertices)
{
    D3DVERTEXELEMENT9 fromFvf[MAX_FVF_DECL_SIZE];
    // A nonzero FVF wins over the declaration argument, which is then ignored.
    if (fvf) {
        if (FAILED(D3DXDeclaratorFromFVF(fvf, fromFvf)))
            return nullptr;
        declaration = fromFvf;
    }
    if (!device || !declaration || faces == 0 || vertices == 0)
        return nullptr;
    ID3DXMesh* mesh = new ID3DXMesh;
    mesh->m_device = device;
    // More vertices than 16-bit indices reach need 32-bit ones.
    mesh->m_options = options | (vertices > 0xFFFF ? D3DXMESH_32BIT : 0);
    mesh->m_fvf = fvf;
    mesh->m_elements = ElementsOf(declaration);
    mesh->m_stride = D3DXGetDeclVertexSize(declaration, 0);
    mesh->m_faces = faces;
    mesh->m_vertices = vertices;
    mesh->m_attributes.assign(faces, 0);
    // D3DXMESH_MANAGED combines the vertex and index buffer flags, so both must be set; with only
    // one of them, both buffers go to system memory.
    const D3DPOOL pool = (options & D3DXMESH_MANAGED) == D3DXMESH_MANAGED ? D3DPOOL_MANAGED : D3DPOOL_SYSTEMMEM;
    const bool wide = mesh->Uses32BitIndices();
    // If the first buffer fails the second isn't tried. Releasing the mesh then frees whatever was
    // made, which is why the destructor checks each pointer.
    if (FAILED(device->CreateVertexBuffer(vertices * mesh->m_stride, 0, fvf, pool, &mesh->m_pVB, nullptr)) ||
        FAILED(device->CreateIndexBuffer(faces * 3 * (wide ? 4 : 2), 0, wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                         pool, &mesh->m_pIB, nullptr))) {
        mesh->Release();
        return nullptr;
    }
    // The attributes are all 0 at this point, so the table starts as a single range over every
    // face.
    mesh->UpdateAttributeTable();
    return mesh;
}

ID3DXMesh::~ID3DXMesh()
{
    if (m_pVB)
        m_pVB->Release();
    if (m_pIB)
        m_pIB->Release();
    if (m_pDeclaration)
        m_pDeclaration->Release();
}

// The caller's array needs room for one entry more than the mesh has elements, for the end marker.
HRESULT ID3DXMesh::GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) const
{
    if (!declaration)
        return D3DERR_INVALIDCALL;
    std::copy(m_elements.begin(), m_elements.end(), declaration);
    declaration[m_elements.size()] = kEnd;
    return D3D_OK;
}

HRESULT ID3DXMesh::GetDevice(IDirect3DDevice9** device) const
{
    if (!device)
        return D3DERR_INVALIDCALL;
    // The reference added here is the caller's to release, as with the two buffer getters below.
    m_device->AddRef();
    *device = m_device;
    return D3D_OK;
}

HRESULT ID3DXMesh::GetVertexBuffer(IDirect3DVertexBuffer9** buffer) const
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    m_pVB->AddRef();
    *buffer = m_pVB;
    return D3D_OK;
}

HRESULT ID3DXMesh::GetIndexBuffer(IDirect3DIndexBuffer9** buffer) const
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    m_pIB->AddRef();
    *buffer = m_pIB;
    return D3D_OK;
}

HRESULT ID3DXMesh::LockVertexBuffer(DWORD flags, void** data) { return m_pVB->Lock(0, 0, data, flags); }
HRESULT ID3DXMesh::UnlockVertexBuffer() { return m_pVB->Unlock(); }
HRESULT ID3DXMesh::LockIndexBuffer(DWORD flags, void** data) { return m_pIB->Lock(0, 0, data, flags); }
HRESULT ID3DXMesh::UnlockIndexBuffer() { return m_pIB->Unlock(); }

// Gives direct access to the attributes and ignores the flags. Unlocking doesn't rebuild the
// table, so DrawSubset goes on using the old ranges until the table is updated or set.
HRESULT ID3DXMesh::LockAttributeBuffer(DWORD, DWORD** data)
{
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = m_attributes.data();
    return D3D_OK;
}

HRESULT ID3DXMesh::UnlockAttributeBuffer() { return D3D_OK; }

HRESULT ID3DXMesh::GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) const
{
    if (!size)
        return D3DERR_INVALIDCALL;
    // A null table asks for the count alone, so a caller can size its array first and call again.
    if (table)
        std::copy(m_table.begin(), m_table.end(), table);
    *size = DWORD(m_table.size());
    return D3D_OK;
}

HRESULT ID3DXMesh::SetAttributeTable(const D3DXATTRIBUTERANGE* table, DWORD size)
{
    if (!table && size)
        return D3DERR_INVALIDCALL;
    // The ranges are taken as given, without a check against the face attributes.
    m_table.assign(table, table + size);
    return D3D_OK;
}

// Makes one range for each run of equal attributes without sorting faces, so an id can appear more
// than once. Attributes 0, 0, 1, 0 give three ranges: two faces from 0, one at 2 and one at 3.
// Every range claims all the vertices.
void ID3DXMesh::UpdateAttributeTable()
{
    m_table.clear();
    for (DWORD face = 0; face < m_faces; ++face) {
        if (m_table.empty() || m_table.back().AttribId != m_attributes[face])
            m_table.push_back({m_attributes[face], face, 0, 0, m_vertices});
        ++m_table.back().FaceCount;
    }
}

HRESULT ID3DXMesh::BindLayout()
{
    if (m_fvf)
        return m_device->SetFVF(m_fvf);
    // The declaration object is made at the first draw that needs it, then kept until
    // UpdateSemantics drops it or the mesh is destroyed.
    if (!m_pDeclaration) {
        D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
        GetDeclaration(declaration);
        if (FAILED(m_device->CreateVertexDeclaration(declaration, &m_pDeclaration)))
            return D3DERR_INVALIDCALL;
    }
    return m_device->SetVertexDeclaration(m_pDeclaration);
}

HRESULT ID3DXMesh::DrawSubset(DWORD attribId)
{
    // Goes through the whole table, since an id may have several ranges. An id without faces draws
    // nothing and still succeeds.
    for (const D3DXATTRIBUTERANGE& range : m_table) {
        if (range.AttribId != attribId || range.FaceCount == 0)
            continue;
        BindLayout();
        m_device->SetStreamSource(0, m_pVB, 0, m_stride);
        m_device->SetIndices(m_pIB);
        // The start is an index position, three per face: a range starting at face 2 begins at
        // index 6.
        m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, m_vertices, range.FaceStart * 3, range.FaceCount);
    }
    return D3D_OK;
}

// Relabels the vertex bytes without moving them. The stride stays as it was, so the new layout may
// be smaller than a vertex but not larger.
HRESULT ID3DXMesh::UpdateSemantics(const D3DVERTEXELEMENT9* declaration)
{
    if (!declaration || D3DXGetDeclVertexSize(declaration, 0) > m_stride)
        return D3DERR_INVALIDCALL;
    m_elements = ElementsOf(declaration);
    // Clearing the FVF makes BindLayout use the declaration, and the cached object must go because
    // it describes the old elements.
    m_fvf = 0;
    if (m_pDeclaration) {
        m_pDeclaration->Release();
        m_pDeclaration = nullptr;
    }
    return D3D_OK;
}

HRESULT ID3DXMesh::CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9* device, ID3DXMesh** clone) const
{
    // An FVF of 0 is refused because Create would then look for a declaration, and none is passed
    // here.
    if (!clone || fvf == 0)
        return D3DERR_INVALIDCALL;
    *clone = Create(device ? device : m_device, options, fvf, nullptr, m_faces, m_vertices);
    return Finish(clone);
}

HRESULT ID3DXMesh::CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                             ID3DXMesh** clone) const
{
    if (!clone || !declaration)
        return D3DERR_INVALIDCALL;
    *clone = Create(device ? device : m_device, options, 0, declaration, m_faces, m_vertices);
    return Finish(clone);
}

// Shared end of both clone calls: a failure of Create or of the copy leaves the caller with a null
// clone and an error.
HRESULT ID3DXMesh::Finish(ID3DXMesh** clone) const
{
    if (!*clone)
        return D3DERR_INVALIDCALL;
    const HRESULT hr = CloneInto(*clone);
    if (FAILED(hr))
        *clone = nullptr; // CloneInto has released it
    return hr;
}

// Releases target when it fails.
HRESULT ID3DXMesh::CloneInto(ID3DXMesh* target) const
{
    const BYTE* source = m_pVB->Bytes();
    void* out = nullptr;
    void* indices = nullptr;
    if (FAILED(target->LockVertexBuffer(0, &out)) || FAILED(target->LockIndexBuffer(0, &indices))) {
        // A non-null pointer means the vertex lock succeeded and only the index lock failed, so
        // the first must be undone before the release.
        if (out)
            target->UnlockVertexBuffer();
        target->Release();
        return D3DERR_INVALIDCALL;
    }
    // Goes by the target's elements: those the target lacks are dropped, and those the source
    // lacks get CopyElement's defaults.
    for (DWORD v = 0; v < m_vertices; ++v)
        for (const D3DVERTEXELEMENT9& e : target->m_elements)
            CopyElement(source + v * m_stride, FindElement(m_elements, e.Usage, e.UsageIndex),
                        static_cast<BYTE*>(out) + v * target->m_stride, e);
    target->UnlockVertexBuffer();
    for (DWORD i = 0; i < m_faces * 3; ++i) {
        // Source and target may differ in index width, so each index is read at one width and
        // written at the other. Create turns on 32-bit indices above 0xFFFF vertices, so a valid
        // index fits the cast to WORD.
        const DWORD index = Uses32BitIndices() ? reinterpret_cast<const DWORD*>(m_pIB->Bytes())[i]
                                               : reinterpret_cast<const WORD*>(m_pIB->Bytes())[i];
        if (target->Uses32BitIndices())
            static_cast<DWORD*>(indices)[i] = index;
        else
            static_cast<WORD*>(indices)[i] = WORD(index);
    }
    target->UnlockIndexBuffer();
    // Faces keep their number and order in the clone, so the attributes and ranges carry over
    // unchanged, replacing the ones Create set up.
    target->m_attributes = m_attributes;
    target->m_table = m_table;
    return D3D_OK;
}
