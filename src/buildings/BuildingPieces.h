// Small helpers the building's mesh generators share: atlas coordinates of
// a tile, side frames and quads with their winding patterns.
#pragma once

#include "buildings/BldgTextureSpec.h"
#include "buildings/BuildingMeshWriter.h"
#include "scene/math/MathUtil.h"

namespace buildingpieces {

// A tile's span in the atlas; vT is its top, vB its bottom.
struct TileUV {
    float uL, uR, vT, vB;
};
TileUV UvOf(const BldgTextureSpec& tile);
// The colour coordinate of a ColorTextures entry: its top-left texel.
D3DXVECTOR2 ColorOf(const BldgTextureSpec& swatch);
// The ColorTextures entry nIndex.
D3DXVECTOR2 ColorOf(int nIndex);

// A translation to (x, y, z) after a heading turn about z: local x runs
// along the side, local y out of the building.
D3DXMATRIX SideFrame(float x, float y, float z, float fHeading);
// frame moved along its own axes by (dx, dy, dz), then pitched about its
// own x axis.
D3DXMATRIX Offset(const D3DXMATRIX& frame, float dx, float dy, float dz, float fPitch = 0);

// Index patterns of a quad's two triangles.
extern const int kPatternA[6]; // (0, 1, 2), (0, 2, 3)
extern const int kPatternB[6]; // (0, 2, 1), (0, 3, 2)

struct QuadUV {
    float u[4], v[4];
};

// One quad: corners in the frame, a local normal turned by the frame (or
// taken as it is when bRawNormal), the atlas coordinates and colour.
void AddQuad(CBuildingMeshWriter& w, const D3DXMATRIX& frame, const D3DXVECTOR3 corners[4],
             const D3DXVECTOR3& normal, const QuadUV& uv, const D3DXVECTOR2& color, const int pattern[6],
             bool bRawNormal = false);

} // namespace buildingpieces
