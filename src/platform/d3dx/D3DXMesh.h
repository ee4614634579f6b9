// A mesh as the program's drawing code knows it: one vertex buffer, one
// index buffer of triangle lists, an attribute (subset number) per face and
// the attribute table of contiguous face ranges that DrawSubset draws.
// Vertices are in a flexible vertex format or, after CloneMesh, described by
// a declaration. Meshes are made by the loaders of D3DXMeshLoading.h and by
// cloning.
#pragma once

#include "platform/gfx/D3D9.h"

#include <vector>

constexpr DWORD D3DXMESH_32BIT = 0x001;
constexpr DWORD D3DXMESH_SYSTEMMEM = 0x110;
constexpr DWORD D3DXMESH_MANAGED = 0x220;
constexpr UINT MAX_FVF_DECL_SIZE = 65;

struct D3DXATTRIBUTERANGE {
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
};

class ID3DXMesh : public platform::gfx::RefCounted {
public:
    // Either fvf is not 0, or declaration (ending with D3DDECL_END) describes
    // the vertices. Null when the buffers cannot be made.
    static ID3DXMesh* Create(IDirect3DDevice9* device, DWORD options, DWORD fvf,
                             const D3DVERTEXELEMENT9* declaration, DWORD faces, DWORD vertices);

    DWORD GetNumFaces() const { return m_faces; }
    DWORD GetNumVertices() const { return m_vertices; }
    DWORD GetFVF() const { return m_fvf; }
    DWORD GetNumBytesPerVertex() const { return m_stride; }
    DWORD GetOptions() const { return m_options; }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) const;
    HRESULT GetDevice(IDirect3DDevice9** device) const;
    // Each adds a reference for the caller.
    HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** buffer) const;
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** buffer) const;

    HRESULT LockVertexBuffer(DWORD flags, void** data);
    HRESULT UnlockVertexBuffer();
    HRESULT LockIndexBuffer(DWORD flags, void** data);
    HRESULT UnlockIndexBuffer();
    HRESULT LockAttributeBuffer(DWORD flags, DWORD** data);
    HRESULT UnlockAttributeBuffer();

    // size gets the number of ranges; table may be null to ask for it.
    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) const;
    HRESULT SetAttributeTable(const D3DXATTRIBUTERANGE* table, DWORD size);
    // Rebuilds the table from the attribute buffer; faces must be grouped.
    void UpdateAttributeTable();

    // Draws the faces of the range with that attribute; nothing when none.
    HRESULT DrawSubset(DWORD attribId);

    // Describes the same vertex bytes anew (a changed element type, for
    // one); the declaration must fit in the vertex size.
    HRESULT UpdateSemantics(const D3DVERTEXELEMENT9* declaration);

    // Copies into a new layout: elements the source lacks are zero (a
    // position's w is 1), elements the target lacks are dropped.
    HRESULT CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9* device, ID3DXMesh** clone) const;
    HRESULT CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                      ID3DXMesh** clone) const;

    // The elements of the vertices, without the end marker.
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return m_elements; }
    bool Uses32BitIndices() const { return m_options & D3DXMESH_32BIT; }

protected:
    ~ID3DXMesh() override;

private:
    ID3DXMesh() = default;
    HRESULT Finish(ID3DXMesh** clone) const;
    HRESULT CloneInto(ID3DXMesh* target) const;
    HRESULT BindLayout();

    IDirect3DDevice9* m_device = nullptr;
    DWORD m_options = 0;
    DWORD m_fvf = 0;
    std::vector<D3DVERTEXELEMENT9> m_elements;
    DWORD m_stride = 0;
    DWORD m_faces = 0;
    DWORD m_vertices = 0;
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB = nullptr;
    IDirect3DVertexDeclaration9* m_pDeclaration = nullptr;
    std::vector<DWORD> m_attributes;
    std::vector<D3DXATTRIBUTERANGE> m_table;
};

using LPD3DXMESH = ID3DXMesh*;

// The elements of a flexible vertex format (positions, normal, point size,
// colours, texture sets of 1 to 4 floats), ended by D3DDECL_END.
HRESULT D3DXDeclaratorFromFVF(DWORD fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]);
UINT D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* declaration, DWORD stream);
