/*
 * Turns flexible vertex format bits or a vertex declaration into a list of attributes with shader
 * slot, type and byte offset, plus the stride of one vertex. The format bits give no offsets, so
 * FromFVF walks the parts in their fixed order and uses the stride so far as the next offset;
 * AddPosition must run first because it sets the stride outright. FromDeclaration takes the
 * offsets as given and derives the stride from the furthest end. In both, data that has no shader
 * slot still counts towards the stride, though no attribute is recorded for it.
 */
#include "platform/gfx/VertexLayout.h"

namespace platform::gfx {

namespace {

int TexCoordComponents(DWORD fvf, int set)
{
    // Each set has a two-bit code from bit 16 upwards, so set 1 is read from bits 18 and 19. The
    // codes are not component counts: a code of zero means two components, which the default case
    // covers.
    switch ((fvf >> (16 + set * 2)) & 3) {
    case D3DFVF_TEXTUREFORMAT1: return 1;
    case D3DFVF_TEXTUREFORMAT3: return 3;
    case D3DFVF_TEXTUREFORMAT4: return 4;
    default: return 2;
    }
}

void AddPosition(DWORD fvf, VertexLayout& layout)
{
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    // Both forms hold four floats, so the next part starts at byte 16. They carry no blend data,
    // hence the early return.
    if (position == D3DFVF_XYZRHW || position == D3DFVF_XYZW) {
        layout.attributes.push_back({kPosition, 4, AttributeType::Float, 0});
        layout.pretransformed = true;
        layout.stride = 16;
        return;
    }
    layout.attributes.push_back({kPosition, 3, AttributeType::Float, 0});
    layout.stride = 12;
    if (position < D3DFVF_XYZB1 || position > D3DFVF_XYZB5)
        return;
    // XYZB1 (0x6) carries one blend value, each step of 2 one more.
    const int betas = int(position - D3DFVF_XYZRHW) / 2;
    // With this flag the last blend value is not a float weight but four byte-sized indices. XYZB4
    // with the flag gives three weights at offset 12 and the indices at 24, for a stride of 28;
    // XYZB1 with it gives no weights and the indices at 12.
    const bool indexed = (fvf & D3DFVF_LASTBETA_UBYTE4) != 0;
    const int weights = indexed ? betas - 1 : betas;
    if (weights > 0)
        layout.attributes.push_back({kBlendWeight, weights, AttributeType::Float, layout.stride});
    layout.stride += 4 * UINT(weights);
    if (indexed) {
        layout.attributes.push_back({kBlendIndices, 4, AttributeType::UByte, layout.stride});
        layout.stride += 4;
    }
}

} // namespace

// False does not prove that the vertex lacks such data: a fifth texture set, for instance, is
// never recorded.
bool VertexLayout::Has(int slot) const
{
    for (const auto& attribute : attributes)
        if (attribute.slot == slot)
            return true;
    return false;
}

VertexLayout VertexLayout::FromFVF(DWORD fvf)
{
    VertexLayout layout;
    AddPosition(fvf, layout);
    // The offset is the stride before this part is added, so the order of the calls below is the
    // memory order and must not change. XYZ with a normal and one two-component texture set puts
    // the normal at 12 and the texture set at 24, for a stride of 32.
    auto add = [&](DWORD bit, int slot, int components, AttributeType type, UINT size) {
        if (!(fvf & bit))
            return;
        layout.attributes.push_back({slot, components, type, layout.stride});
        layout.stride += size;
    };
    add(D3DFVF_NORMAL, kNormal, 3, AttributeType::Float, 12);
    add(D3DFVF_PSIZE, kPointSize, 1, AttributeType::Float, 4);
    add(D3DFVF_DIFFUSE, kDiffuse, 4, AttributeType::Color, 4);
    add(D3DFVF_SPECULAR, kSpecular, 4, AttributeType::Color, 4);
    const int sets = int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    for (int set = 0; set < sets; ++set) {
        const int components = TexCoordComponents(fvf, set);
        // Sets beyond the four stages take room but feed nothing.
        if (set < 4)
            layout.attributes.push_back({kTexCoord0 + set, components, AttributeType::Float, layout.stride});
        layout.stride += 4 * UINT(components);
    }
    return layout;
}

namespace {

// The slot may be written even when the result is false, so callers must test the result first.
// Colour index 1 becomes the specular slot, while index 2 would run into the texture slots and is
// refused.
bool SlotOf(const D3DVERTEXELEMENT9& element, int& slot)
{
    switch (element.Usage) {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT: slot = kPosition; return element.UsageIndex == 0;
    case D3DDECLUSAGE_NORMAL: slot = kNormal; return element.UsageIndex == 0;
    case D3DDECLUSAGE_COLOR: slot = kDiffuse + element.UsageIndex; return element.UsageIndex < 2;
    case D3DDECLUSAGE_TEXCOORD: slot = kTexCoord0 + element.UsageIndex; return element.UsageIndex < 4;
    case D3DDECLUSAGE_BLENDWEIGHT: slot = kBlendWeight; return true;
    case D3DDECLUSAGE_BLENDINDICES: slot = kBlendIndices; return true;
    case D3DDECLUSAGE_TANGENT: slot = kTangent; return true;
    case D3DDECLUSAGE_BINORMAL: slot = kBinormal; return true;
    case D3DDECLUSAGE_PSIZE: slot = kPointSize; return true;
    default: return false;
    }
}

// Sizes are in bytes and feed the stride. Four shorts are handled by the default case, as is a
// type not listed here.
void TypeOf(BYTE type, int& components, AttributeType& kind, UINT& size)
{
    switch (type) {
    case D3DDECLTYPE_FLOAT1: components = 1; kind = AttributeType::Float; size = 4; break;
    case D3DDECLTYPE_FLOAT2: components = 2; kind = AttributeType::Float; size = 8; break;
    case D3DDECLTYPE_FLOAT3: components = 3; kind = AttributeType::Float; size = 12; break;
    case D3DDECLTYPE_FLOAT4: components = 4; kind = AttributeType::Float; size = 16; break;
    case D3DDECLTYPE_D3DCOLOR: components = 4; kind = AttributeType::Color; size = 4; break;
    case D3DDECLTYPE_UBYTE4: components = 4; kind = AttributeType::UByte; size = 4; break;
    case D3DDECLTYPE_UBYTE4N: components = 4; kind = AttributeType::UByteNormalized; size = 4; break;
    case D3DDECLTYPE_SHORT2: components = 2; kind = AttributeType::Short; size = 4; break;
    default: components = 4; kind = AttributeType::Short; size = 8; break;
    }
}

} // namespace

VertexLayout VertexLayout::FromDeclaration(const std::vector<D3DVERTEXELEMENT9>& elements)
{
    VertexLayout layout;
    for (const auto& element : elements) {
        // Only stream 0 is drawn from; the program's declarations use no other.
        if (element.Stream != 0)
            continue;
        int components = 0;
        AttributeType type{};
        UINT size = 0;
        TypeOf(element.Type, components, type, size);
        // Done before the slot is looked up, so that an element with no shader input still widens
        // the vertex. Elements may come in any order: ends at 12, 16 and 24 give a stride of 24.
        layout.stride = std::max(layout.stride, UINT(element.Offset) + size);
        int slot = 0;
        if (!SlotOf(element, slot))
            continue;
        if (element.Usage == D3DDECLUSAGE_POSITIONT)
            layout.pretransformed = true;
        layout.attributes.push_back({slot, components, type, element.Offset});
    }
    return layout;
}

// Goes through the full layout so that the size cannot drift from the offsets used for drawing.
UINT D3DXGetFVFVertexSize(DWORD fvf)
{
    return VertexLayout::FromFVF(fvf).stride;
}

} // namespace platform::gfx
