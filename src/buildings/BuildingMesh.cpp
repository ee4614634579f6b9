// The order in which a building's mesh is generated, and the pieces that
// belong to no single feature: ring bands of round buildings, the arcade's
// floor and ceiling and the tiled rectangle.
#include "buildings/Building.h"

#include "buildings/BuildingPieces.h"
#include "platform/math/Pi.h"

#include <cmath>

using namespace buildingpieces;

namespace {

// DoorTex must be a valid index here; the group is not checked for being empty.
bool HasDoorwayOutline(const BldgDesc& d)
{
    return !CBuilding::GetTexture(CBuilding::kDoorTextures, d.DoorTex).Outline.empty();
}

} // namespace

// Runs the generators in a fixed order into one writer. The same call serves for counting and for
// storing, so both passes must take the same branches for the count to match the mesh.
void CBuilding::GenerateMesh(BldgDesc& d, CBuildingMeshWriter& w)
{
    const bool bRound = (d.Flags & BldgDesc::kRound) != 0;
    // Hand-edited walls stand in for the ground floor, the arcade's floor and ceiling and all
    // upper floors, and they win over the round shape. Cornice, roof and the features below are
    // still added.
    if (d.Flags & BldgDesc::kEditWalls) {
        BuildCustomWalls(d, w);
    } else {
        if (bRound)
            AddRingBand(d, 2 * (d.XdoorRepeat + d.YdoorRepeat), 0, d.GrndFloorHeight,
                        GetTexture(kDoorTextures, d.DoorTex), w);
        else
            GenerateGroundFloor(d, w);
        if (!bRound && (d.Flags & BldgDesc::kAnyArcade) && HasDoorwayOutline(d))
            GenerateArcadeFloor(d, w);
        GenerateUpperFloors(d, w);
    }
    if (d.Flags & BldgDesc::kCornice)
        GenerateCornice(d, w);
    GenerateRoof(d, w);
    // Balconies and awnings are left out on round buildings.
    if (!bRound) {
        GenerateBalconies(d, w);
        GenerateAwnings(d, w);
    }
    if (d.Flags & BldgDesc::kDome)
        GenerateDome(d, w);
}

// Adds one row of window tiles per storey above the ground floor; with Stories at 1 the loop does
// not run. With a ground floor of 4 and upper floors of 3, storey m = 2 starts at z = 7.
void CBuilding::GenerateUpperFloors(const BldgDesc& d, CBuildingMeshWriter& w)
{
    const bool bRound = (d.Flags & BldgDesc::kRound) != 0;
    for (int m = 1; m < d.Stories; ++m) {
        const float z = d.GrndFloorHeight + float(m - 1) * d.UpperFloorHeight;
        if (bRound) {
            AddRingBand(d, 2 * (d.XwindowRepeat + d.YwindowRepeat), z, z + d.UpperFloorHeight,
                        GetTexture(kWindowTextures, d.WindowTex), w);
            continue;
        }
        // Bays from 32 up have no bit in the mask and read as clear; shifting that far would be
        // undefined. The cast keeps bit 31 out of signed arithmetic.
        const auto bit = [](int nMask, int nBit) { return nBit < 32 && ((unsigned(nMask) >> nBit) & 1u); };
        const float wx = d.Xdim / float(d.XwindowRepeat);
        for (int k = 0; k < d.XwindowRepeat; ++k) {
            const float x = -d.Xdim / 2 + (float(k) + 0.5f) * wx;
            AddUpperFloorTile(d, SideFrame(x, d.Ydim / 2, z, 0), wx, bit(d.WindowMaskPosY, k) ? 8 : 2, w);
            // This side's frame is turned by half a turn, so its local x runs against world x and
            // the bit index is reversed. With four bays, k = 3 reads bit 0. Bit 0 is thus the bay
            // at the low end of local x, as on the other three sides.
            AddUpperFloorTile(d, SideFrame(x, -d.Ydim / 2, z, kPi), wx,
                              bit(d.WindowMaskNegY, d.XwindowRepeat - 1 - k) ? 8 : 2, w);
        }
        const float wy = d.Ydim / float(d.YwindowRepeat);
        for (int l = 0; l < d.YwindowRepeat; ++l) {
            const float y = -d.Ydim / 2 + (float(l) + 0.5f) * wy;
            // A turn of -90 degrees makes local x run towards -Y, so the index is reversed here
            // too.
            AddUpperFloorTile(d, SideFrame(d.Xdim / 2, y, z, -kPi / 2), wy,
                              bit(d.WindowMaskPosX, d.YwindowRepeat - 1 - l) ? 8 : 2, w);
            AddUpperFloorTile(d, SideFrame(-d.Xdim / 2, y, z, kPi / 2), wy, bit(d.WindowMaskNegX, l) ? 8 : 2, w);
        }
    }
}

// Wraps n flat facets around the ellipse that fits the footprint, each showing the whole tile.
// Callers pass the bays of all four sides: repeats of 3 and 2 give 10 facets of 36 degrees.
void CBuilding::AddRingBand(const BldgDesc& d, int n, float z0, float z1, const BldgTextureSpec& tile,
                            CBuildingMeshWriter& w)
{
    const TileUV t = UvOf(tile);
    auto at = [&](int j, float z, float u, float v) {
        const float a = 2 * kPi * float(j) / float(n);
        const D3DXVECTOR3 p(std::cos(a) * d.Xdim / 2, std::sin(a) * d.Ydim / 2, z);
        // Points level outwards from the axis. Neighbouring facets get the same normal at their
        // common edge, so the shading runs smoothly across it.
        D3DXVECTOR3 normal(p.x, p.y, 0);
        D3DXVec3Normalize(&normal, &normal);
        w.AddVertex(BUILDINGVERTEX(p, normal, u, v));
    };
    // Facets do not share vertices, because a common edge needs uR for one and uL for the next.
    // EndPiece restarts the numbering, so each facet uses 0 to 3.
    for (int j = 0; j < n; ++j) {
        at(j, z0, t.uL, t.vB);
        at(j, z1, t.uL, t.vT);
        at(j + 1, z1, t.uR, t.vT);
        at(j + 1, z0, t.uR, t.vB);
        w.AddTriangle(0, 2, 1);
        w.AddTriangle(0, 3, 2);
        w.EndPiece();
    }
}

// Adds two footprint-sized quads: a floor at 0.1 facing up and a ceiling at the top of the ground
// floor facing down.
void CBuilding::GenerateArcadeFloor(const BldgDesc& d, CBuildingMeshWriter& w)
{
    const float X = d.Xdim / 2, Y = d.Ydim / 2;
    const D3DXVECTOR2 corners[4] = {{-X, -Y}, {-X, Y}, {X, Y}, {X, -Y}};
    for (int i = 0; i < 4; ++i)
        w.AddVertex(BUILDINGVERTEX(D3DXVECTOR3(corners[i].x, corners[i].y, 0.1f), D3DXVECTOR3(0, 0, 1), 0, 0));
    w.AddTriangle(0, 2, 1);
    w.AddTriangle(0, 3, 2);
    w.EndPiece();
    for (int i = 0; i < 4; ++i)
        w.AddVertex(BUILDINGVERTEX(D3DXVECTOR3(corners[i].x, corners[i].y, d.GrndFloorHeight),
                                   D3DXVECTOR3(0, 0, -1), 0, 0));
    // The corners come in the same order as for the floor, so the winding is reversed to face the
    // other way.
    w.AddTriangle(0, 1, 2);
    w.AddTriangle(0, 2, 3);
    w.EndPiece();
}

// Splits a rectangle centred on the frame's origin into nx by ny cells, each with a full copy of
// the tile. With fw = 6 and nx = 3 the cells start at x = -3, -1 and 1. A count of zero adds
// nothing.
void CBuilding::AddTiledRectangle(const D3DXMATRIX& frame, float fw, float fh, int nx, int ny,
                                  const BldgTextureSpec& surface, const BldgTextureSpec& color,
                                  CBuildingMeshWriter& w)
{
    const TileUV t = UvOf(surface);
    const D3DXVECTOR2 c = ColorOf(color);
    // The frame's third row is its local z axis already in world directions. It therefore goes to
    // AddQuad as a raw normal; otherwise the frame would turn it a second time.
    const D3DXVECTOR3 normal(frame._31, frame._32, frame._33);
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            const float x0 = -fw / 2 + fw * float(i) / float(nx), x1 = x0 + fw / float(nx);
            const float y0 = -fh / 2 + fh * float(j) / float(ny), y1 = y0 + fh / float(ny);
            const D3DXVECTOR3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
            const QuadUV uv = {{t.uL, t.uR, t.uR, t.uL}, {t.vB, t.vB, t.vT, t.vT}};
            AddQuad(w, frame, corners, normal, uv, c, kPatternA, true);
        }
    }
}
