// A vertex declaration: the elements of one vertex, up to D3DDECL_END.
#pragma once

#include "platform/gfx/Direct3DResource9.h"
#include "platform/gfx/VertexLayout.h"

class IDirect3DVertexDeclaration9 : public IDirect3DResource9 {
public:
    // `elements` must not be null and must end with the marker; the array is copied.
    IDirect3DVertexDeclaration9(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements);

    // `count` is only written, so the caller's array must already have room for the marker too.
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) const;
    const platform::gfx::VertexLayout& Layout() const { return m_layout; }

private:
    // Held without the end marker.
    std::vector<D3DVERTEXELEMENT9> m_elements;
    platform::gfx::VertexLayout m_layout;
};

using LPDIRECT3DVERTEXDECLARATION9 = IDirect3DVertexDeclaration9*;
