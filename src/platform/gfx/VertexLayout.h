// Where each vertex attribute sits in a vertex, worked out from a flexible
// vertex format or a declaration. Attributes go to fixed shader inputs, the
// same for the fixed-function emulation and every effect:
//   0 position, 1 normal, 2 diffuse, 3 specular, 4-7 texture sets 0-3,
//   8 blend weights, 9 blend indices, 10 tangent, 11 binormal, 12 point size.
#pragma once

#include "platform/gfx/D3D9Structs.h"

#include <vector>

namespace platform::gfx {

enum AttributeSlot : int {
    kPosition = 0,
    kNormal = 1,
    kDiffuse = 2,
    kSpecular = 3,
    kTexCoord0 = 4,
    kBlendWeight = 8,
    kBlendIndices = 9,
    kTangent = 10,
    kBinormal = 11,
    kPointSize = 12,
    kAttributeSlots = 13,
};

enum class AttributeType { Float, Color, UByte, UByteNormalized, Short };

struct VertexAttribute {
    int slot;
    int components;
    AttributeType type;
    UINT offset;
};

struct VertexLayout {
    std::vector<VertexAttribute> attributes;
    UINT stride = 0;
    // Positions already in pixels of the current target (XYZRHW, and the
    // XYZW screen quads), which skip the transforms and lighting.
    bool pretransformed = false;

    bool Has(int slot) const;
    static VertexLayout FromFVF(DWORD fvf);
    static VertexLayout FromDeclaration(const std::vector<D3DVERTEXELEMENT9>& elements);
};

UINT D3DXGetFVFVertexSize(DWORD fvf);

} // namespace platform::gfx

using platform::gfx::D3DXGetFVFVertexSize;
