// Normals and tangent frames computed over a mesh's faces.
#include "platform/d3dx/D3DXMeshLoading.h"

#include <vector>

namespace {

// Float element access over the locked vertices of one mesh.
class VertexView {
public:
    // The mesh is borrowed without a reference. Find works at any time, but At, Index, Vec3 and
    // SetVec3 use the locked pointers and are valid only between a successful Lock and Unlock.
    explicit VertexView(ID3DXMesh* mesh) : m_mesh(mesh) {}
    bool Lock()
    {
        if (FAILED(m_mesh->LockVertexBuffer(0, &m_vertices)))
            return false;
        // Both buffers are locked or neither is, so a caller must call Unlock only after true.
        if (FAILED(m_mesh->LockIndexBuffer(D3DLOCK_READONLY, &m_indices))) {
            m_mesh->UnlockVertexBuffer();
            return false;
        }
        return true;
    }
    void Unlock()
    {
        m_mesh->UnlockIndexBuffer();
        m_mesh->UnlockVertexBuffer();
    }
    // The result points into the mesh's own element list and is good only while its layout stays
    // the same. Null means the vertices have no such element.
    const D3DVERTEXELEMENT9* Find(BYTE usage, DWORD index) const
    {
        for (const D3DVERTEXELEMENT9& e : m_mesh->Elements())
            if (e.Usage == usage && e.UsageIndex == index)
                return &e;
        return nullptr;
    }
    float* At(DWORD vertex, const D3DVERTEXELEMENT9& e) const
    {
        // With a stride of 32 and an offset of 12, vertex 2 is found at byte 2 * 32 + 12 = 76.
        return reinterpret_cast<float*>(static_cast<BYTE*>(m_vertices) + vertex * m_mesh->GetNumBytesPerVertex() +
                                        e.Offset);
    }
    DWORD Index(DWORD face, int corner) const
    {
        const DWORD i = face * 3 + DWORD(corner);
        return m_mesh->Uses32BitIndices() ? static_cast<DWORD*>(m_indices)[i] : static_cast<WORD*>(m_indices)[i];
    }
    D3DXVECTOR3 Vec3(DWORD vertex, const D3DVERTEXELEMENT9& e) const
    {
        const float* f = At(vertex, e);
        return D3DXVECTOR3(f[0], f[1], f[2]);
    }
    // A null element is skipped, which lets D3DXComputeTangent pass on whatever Find returned for
    // an optional output.
    void SetVec3(DWORD vertex, const D3DVERTEXELEMENT9* e, const D3DXVECTOR3& v) const
    {
        if (!e)
            return;
        float* f = At(vertex, *e);
        f[0] = v.x;
        f[1] = v.y;
        f[2] = v.z;
    }

private:
    ID3DXMesh* m_mesh;
    void* m_vertices = nullptr;
    void* m_indices = nullptr;
};

// Zero vectors are left at zero, such as those of vertices that no face uses.
void Normalize(std::vector<D3DXVECTOR3>& vectors)
{
    for (D3DXVECTOR3& v : vectors)
        if (D3DXVec3LengthSq(&v) > 0)
            D3DXVec3Normalize(&v, &v);
}

} // namespace

// The adjacency argument is ignored: faces are smoothed together only where they share a vertex
// index. Vertices duplicated along a seam therefore get separate normals.
HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const DWORD*)
{
    if (!mesh)
        return D3DERR_INVALIDCALL;
    VertexView view(mesh);
    const D3DVERTEXELEMENT9* position = view.Find(D3DDECLUSAGE_POSITION, 0);
    const D3DVERTEXELEMENT9* normal = view.Find(D3DDECLUSAGE_NORMAL, 0);
    // Lock comes last in the condition, so a return for a missing element leaves nothing locked.
    if (!position || !normal || normal->Type != D3DDECLTYPE_FLOAT3 || !view.Lock())
        return D3DERR_INVALIDCALL;
    std::vector<D3DXVECTOR3> sums(mesh->GetNumVertices(), D3DXVECTOR3(0, 0, 0));
    for (DWORD f = 0; f < mesh->GetNumFaces(); ++f) {
        const DWORD i[3] = {view.Index(f, 0), view.Index(f, 1), view.Index(f, 2)};
        // Corners (0,0,0), (0,1,0), (1,0,0) give e1 = (0,1,0) and e2 = (1,0,0), whose cross
        // product is (0,0,-1). It points to the side from which the corners run clockwise;
        // swapping the edges would turn the normals inward.
        const D3DXVECTOR3 e1 = view.Vec3(i[1], *position) - view.Vec3(i[0], *position);
        const D3DXVECTOR3 e2 = view.Vec3(i[2], *position) - view.Vec3(i[0], *position);
        D3DXVECTOR3 n;
        // Twice the face's area long: larger faces weigh more.
        D3DXVec3Cross(&n, &e1, &e2);
        for (DWORD k : i)
            sums[k] += n;
    }
    Normalize(sums);
    for (DWORD v = 0; v < mesh->GetNumVertices(); ++v)
        view.SetVec3(v, normal, sums[v]);
    view.Unlock();
    return D3D_OK;
}

// Sums a tangent and a binormal per face into its three vertices, then normalizes and stores them.
// The wrap and adjacency arguments are ignored. A normal is optional and only serves to straighten
// the tangent.
HRESULT D3DXComputeTangent(ID3DXMesh* mesh, DWORD texStage, DWORD tangentIndex, DWORD binormalIndex, DWORD,
    const DWORD*)
{
    if (!mesh)
        return D3DERR_INVALIDCALL;
    VertexView view(mesh);
    const D3DVERTEXELEMENT9* position = view.Find(D3DDECLUSAGE_POSITION, 0);
    const D3DVERTEXELEMENT9* uv = view.Find(D3DDECLUSAGE_TEXCOORD, texStage);
    const D3DVERTEXELEMENT9* normal = view.Find(D3DDECLUSAGE_NORMAL, 0);
    if (!position || !uv || !view.Lock())
        return D3DERR_INVALIDCALL;
    std::vector<D3DXVECTOR3> tangents(mesh->GetNumVertices(), D3DXVECTOR3(0, 0, 0));
    std::vector<D3DXVECTOR3> binormals(tangents);
    for (DWORD f = 0; f < mesh->GetNumFaces(); ++f) {
        const DWORD i[3] = {view.Index(f, 0), view.Index(f, 1), view.Index(f, 2)};
        const D3DXVECTOR3 e1 = view.Vec3(i[1], *position) - view.Vec3(i[0], *position);
        const D3DXVECTOR3 e2 = view.Vec3(i[2], *position) - view.Vec3(i[0], *position);
        const float* t0 = view.At(i[0], *uv);
        const float* t1 = view.At(i[1], *uv);
        const float* t2 = view.At(i[2], *uv);
        const float du1 = t1[0] - t0[0], dv1 = t1[1] - t0[1], du2 = t2[0] - t0[0], dv2 = t2[1] - t0[1];
        // Twice the signed area of the face in texture space; it is negative where the texture is
        // mirrored. Zero would mean a division by zero below.
        const float det = du1 * dv2 - du2 * dv1;
        if (det == 0)
            continue; // a face without a texture gradient says nothing
        // Solves e1 = t * du1 + b * dv1 and e2 = t * du2 + b * dv2. With du1 = 2, dv1 = 0, du2 =
        // 0, dv2 = 1, det is 2, t is e1 / 2 and b is e2.
        const D3DXVECTOR3 t = (e1 * dv2 - e2 * dv1) / det;
        const D3DXVECTOR3 b = (e2 * du1 - e1 * du2) / det;
        for (DWORD k : i) {
            tangents[k] += t;
            binormals[k] += b;
        }
    }
    Normalize(tangents);
    Normalize(binormals);
    for (DWORD v = 0; v < mesh->GetNumVertices(); ++v) {
        // Keep the tangent at right angles to the normal.
        if (normal && D3DXVec3LengthSq(&tangents[v]) > 0) {
            const D3DXVECTOR3 n = view.Vec3(v, *normal);
            // Removes the part of the tangent along the normal, which is exact only for a unit
            // normal. For n = (0,0,1) and tangent (0.6,0,0.8) the dot product is 0.8, leaving
            // (0.6,0,0), which becomes (1,0,0). Binormals are not adjusted this way.
            tangents[v] -= n * D3DXVec3Dot(&n, &tangents[v]);
            if (D3DXVec3LengthSq(&tangents[v]) > 0)
                D3DXVec3Normalize(&tangents[v], &tangents[v]);
        }
        // Either element may be missing from the layout; its vectors are then dropped and the call
        // still succeeds.
        view.SetVec3(v, view.Find(D3DDECLUSAGE_TANGENT, tangentIndex), tangents[v]);
        view.SetVec3(v, view.Find(D3DDECLUSAGE_BINORMAL, binormalIndex), binormals[v]);
    }
    view.Unlock();
    return D3D_OK;
}
