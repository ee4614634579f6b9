/*
 * Turns atlas tiles into texture coordinates, builds frames for the sides and adds quads to a mesh
 * writer. Matrices follow the Direct3D row-vector convention, so in a product the leftmost one
 * acts first.
 */
#include "buildings/BuildingPieces.h"

#include "buildings/Building.h"

namespace buildingpieces {

// The two patterns split the quad along the same diagonal but wind in opposite directions. The
// extern declarations in the header give them external linkage, which const alone would not.
const int kPatternA[6] = {0, 1, 2, 0, 2, 3};
const int kPatternB[6] = {0, 2, 1, 0, 3, 2};

// Divides by the atlas size, which must not be zero. In an atlas 1024 wide, a tile at 256 with
// width 128 spans u from 0.25 to 0.375.
TileUV UvOf(const BldgTextureSpec& tile)
{
    const float W = float(CBuilding::GetAtlasWidth()), H = float(CBuilding::GetAtlasHeight());
    TileUV t;
    t.uL = float(tile.TextureX) / W;
    t.uR = t.uL + float(tile.TextureWidth) / W;
    t.vT = float(tile.TextureY) / H;
    t.vB = t.vT + float(tile.TextureHeight) / H;
    return t;
}

D3DXVECTOR2 ColorOf(const BldgTextureSpec& swatch)
{
    return D3DXVECTOR2(float(swatch.TextureX) / float(CBuilding::GetAtlasWidth()),
                       float(swatch.TextureY) / float(CBuilding::GetAtlasHeight()));
}

D3DXVECTOR2 ColorOf(int nIndex) { return ColorOf(CBuilding::GetTexture(CBuilding::kColorTextures, nIndex)); }

D3DXMATRIX SideFrame(float x, float y, float z, float fHeading)
{
    D3DXMATRIX r, t;
    D3DXMatrixRotationZ(&r, fHeading);
    D3DXMatrixTranslation(&t, x, y, z);
    // Turn first, then move; the other order would swing the position around the origin.
    return r * t;
}

D3DXMATRIX Offset(const D3DXMATRIX& frame, float dx, float dy, float dz, float fPitch)
{
    D3DXMATRIX t, r;
    D3DXMatrixTranslation(&t, dx, dy, dz);
    D3DXMatrixRotationX(&r, fPitch);
    // The pitch acts about the piece's own origin before the offset, so it does not change where
    // the piece sits in the frame.
    return r * t * frame;
}

void AddQuad(CBuildingMeshWriter& w, const D3DXMATRIX& frame, const D3DXVECTOR3 corners[4],
             const D3DXVECTOR3& normal, const QuadUV& uv, const D3DXVECTOR2& color, const int pattern[6],
             bool bRawNormal)
{
    D3DXVECTOR3 n = normal;
    // Transforms the direction without the translation and does not normalise it, so a frame that
    // scales would change its length.
    if (!bRawNormal)
        D3DXVec3TransformNormal(&n, &normal, &frame);
    for (int i = 0; i < 4; ++i) {
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &corners[i], &frame);
        w.AddVertex(BUILDINGVERTEX(p, n, uv.u[i], uv.v[i], color.x, color.y));
    }
    w.AddTriangle(pattern[0], pattern[1], pattern[2]);
    w.AddTriangle(pattern[3], pattern[4], pattern[5]);
    w.EndPiece();
}

} // namespace buildingpieces
