/*
 * Copies the caller's elements, works out their layout once, and gives them back with the end
 * marker restored.
 */
#include "platform/gfx/Direct3DVertexDeclaration9.h"

IDirect3DVertexDeclaration9::IDirect3DVertexDeclaration9(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements)
    : IDirect3DResource9(device, D3DPOOL_MANAGED)
{
    // The marker with stream 0xFF ends the loop and is not stored.
    for (const D3DVERTEXELEMENT9* element = elements; element->Stream != 0xFF; ++element)
        m_elements.push_back(*element);
    m_layout = platform::gfx::VertexLayout::FromDeclaration(m_elements);
}

HRESULT IDirect3DVertexDeclaration9::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) const
{
    if (!count)
        return D3DERR_INVALIDCALL;
    // Two elements give 3; null `elements` asks for this count only.
    const UINT needed = UINT(m_elements.size()) + 1;
    if (elements) {
        for (UINT i = 0; i + 1 < needed; ++i)
            elements[i] = m_elements[i];
        elements[needed - 1] = D3DDECL_END();
    }
    *count = needed;
    return D3D_OK;
}
