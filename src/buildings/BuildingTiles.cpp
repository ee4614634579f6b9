// The walls of a tiled rectangular building: ground-floor door and wall
// tiles, doorways cut along the door tile's outline on arcade sides, and
// the upper floors' window and wall tiles.
#include "buildings/Building.h"

#include "buildings/BuildingPieces.h"
#include "platform/math/Pi.h"

#include <algorithm>

using namespace buildingpieces;

namespace {

// A tile's kind is kDoor or kPlainWall, with kArcade or-ed in on an arcade side. kWindow is for
// upper floors, where AddUpperFloorTile compares the whole value instead of testing a bit, so it
// cannot be combined with the others.
constexpr int kDoor = 1;
constexpr int kPlainWall = 2;
constexpr int kArcade = 4;
constexpr int kWindow = 8;
// The backs seen through arcade doorways stay almost unlit.
const D3DXVECTOR3 kBackNormal(0.01f, 0.01f, 0.01f);

// Bits outside 0 to 31 read as clear, so a bay past the 32nd becomes plain wall. The range check
// also keeps the shift count below the mask's width.
bool Bit(int nMask, int nBit) { return nBit >= 0 && nBit < 32 && ((unsigned(nMask) >> nBit) & 1u); }

bool HasArcadeDoorways(const BldgDesc& d)
{
    return (d.Flags & BldgDesc::kAnyArcade) &&
           !CBuilding::GetTexture(CBuilding::kDoorTextures, d.DoorTex).Outline.empty();
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 c;
    D3DXVec3Cross(&c, &a, &b);
    return c;
}

} // namespace

// Puts a tile frame at the centre of each equal bay: Xdim 12 with 3 bays gives a width of 4 and
// centres at -4, 0 and 4. The mask index is reversed on -Y and +X so that the bits run the same
// way round the building: up x on +Y, down y on +X, down x on -Y, up y on -X.
void CBuilding::GenerateGroundFloor(const BldgDesc& d, CBuildingMeshWriter& w)
{
    auto kind = [](int nMask, int nBit, bool bArcade) {
        return (Bit(nMask, nBit) ? kDoor : kPlainWall) | (bArcade ? kArcade : 0);
    };
    const float wx = d.Xdim / float(d.XdoorRepeat);
    for (int k = 0; k < d.XdoorRepeat; ++k) {
        const float x = -d.Xdim / 2 + (float(k) + 0.5f) * wx;
        AddGroundFloorTile(d, SideFrame(x, d.Ydim / 2, 0, 0), wx,
                           kind(d.DoorMaskPosY, k, d.Flags & BldgDesc::kArcadePosY), w);
        AddGroundFloorTile(d, SideFrame(x, -d.Ydim / 2, 0, kPi), wx,
                           kind(d.DoorMaskNegY, d.XdoorRepeat - 1 - k, d.Flags & BldgDesc::kArcadeNegY), w);
    }
    const float wy = d.Ydim / float(d.YdoorRepeat);
    for (int l = 0; l < d.YdoorRepeat; ++l) {
        const float y = -d.Ydim / 2 + (float(l) + 0.5f) * wy;
        AddGroundFloorTile(d, SideFrame(d.Xdim / 2, y, 0, -kPi / 2), wy,
                           kind(d.DoorMaskPosX, d.YdoorRepeat - 1 - l, d.Flags & BldgDesc::kArcadePosX), w);
        AddGroundFloorTile(d, SideFrame(-d.Xdim / 2, y, 0, kPi / 2), wy,
                           kind(d.DoorMaskNegX, l, d.Flags & BldgDesc::kArcadeNegX), w);
    }
}

void CBuilding::AddGroundFloorTile(const BldgDesc& d, const D3DXMATRIX& frame, float fw, int nKind,
                                   CBuildingMeshWriter& w)
{
    const bool bDoor = (nKind & kDoor) != 0;
    const bool bArcadeSide = (nKind & kArcade) != 0;
    if (bDoor && bArcadeSide && HasArcadeDoorways(d)) {
        AddArcadeDoorway(d, frame, fw, w);
        return;
    }
    const BldgTextureSpec& tile = bDoor ? GetTexture(kDoorTextures, d.DoorTex) : GetTexture(kWallTextures, d.WallTex);
    const D3DXVECTOR2 color = ColorOf(bDoor ? d.DoorColor : d.WallColor);
    const TileUV t = UvOf(tile);
    const float h = d.GrndFloorHeight;
    const QuadUV uv = {{t.uL, t.uL, t.uR, t.uR}, {t.vB, t.vT, t.vT, t.vB}};
    const D3DXVECTOR3 front[4] = {{-fw / 2, 0, 0}, {-fw / 2, 0, h}, {fw / 2, 0, h}, {fw / 2, 0, 0}};
    AddQuad(w, frame, front, D3DXVECTOR3(0, 1, 0), uv, color, kPatternA);
    // Through a cut doorway the other walls can be seen from inside, so one side with arcade
    // doorways is enough to give the tiles on all sides a back.
    if (!HasArcadeDoorways(d))
        return;
    // The thickness is a fraction of the floor height: height 4 and thickness 0.1 put the back 0.4
    // behind the front. This must equal B in AddArcadeDoorway for the backs along an arcade side
    // to line up.
    const float y = bArcadeSide ? -d.GrndFloorHeight * d.GrndFloorThickness : 0.0f;
    const D3DXVECTOR3 back[4] = {{-fw / 2, y, 0}, {-fw / 2, y, h}, {fw / 2, y, h}, {fw / 2, y, 0}};
    AddQuad(w, frame, back, kBackNormal, uv, color, kPatternB, true);
}

// Outline must hold an even number of points, outer chain at even and inner chain at odd indices,
// so that L and L + 1 form one rung of the strip. Triangle indices count from the start of the
// current piece, so each part needs its EndPiece before the next adds vertices.
void CBuilding::AddArcadeDoorway(const BldgDesc& d, const D3DXMATRIX& frame, float fw, CBuildingMeshWriter& w)
{
    const BldgTextureSpec& tile = GetTexture(kDoorTextures, d.DoorTex);
    const TileUV t = UvOf(tile);
    const D3DXVECTOR2 color = ColorOf(d.DoorColor);
    const float h = d.GrndFloorHeight;
    const float B = d.GrndFloorHeight * d.GrndFloorThickness;
    // Dividing by the size less one puts the last pixel column on the tile's edge: with a width of
    // 65, x = 64 gives 1 and x = 32 the middle. The max keeps a one-pixel tile from dividing by
    // zero.
    const float sx = float(std::max(tile.TextureWidth - 1, 1)), sy = float(std::max(tile.TextureHeight - 1, 1));
    const int nPoints = int(tile.Outline.size()); // 2n
    auto local = [&](const POINT& p, float y) {
        return D3DXVECTOR3(-fw / 2 + float(p.x) / sx * fw, y, float(p.y) / sy * h);
    };
    auto atlas = [&](const POINT& p) {
        const float s = float(p.x) / sx, tt = float(p.y) / sy;
        return D3DXVECTOR2(t.uL + s * (t.uR - t.uL), t.vB + tt * (t.vT - t.vB));
    };
    auto place = [&](const D3DXVECTOR3& p) {
        D3DXVECTOR3 out;
        D3DXVec3TransformCoord(&out, &p, &frame);
        return out;
    };
    auto turn = [&](const D3DXVECTOR3& n) {
        D3DXVECTOR3 out;
        D3DXVec3TransformNormal(&out, &n, &frame);
        return out;
    };
    // Front: the strip between the outer chain and the inner chain.
    const D3DXVECTOR3 front = turn(D3DXVECTOR3(0, 1, 0));
    for (const POINT& p : tile.Outline) {
        const D3DXVECTOR2 uv = atlas(p);
        w.AddVertex(BUILDINGVERTEX(place(local(p, 0)), front, uv.x, uv.y, color.x, color.y));
    }
    for (int L = 0; L < nPoints - 2; L += 2) {
        w.AddTriangle(L, L + 3, L + 1);
        w.AddTriangle(L, L + 2, L + 3);
    }
    w.EndPiece();
    // Reveal: the inner chain carried back to the arcade's depth.
    for (int i = 1; i < nPoints; i += 2) {
        const POINT& p = tile.Outline[size_t(i)];
        const D3DXVECTOR2 uv = atlas(p);
        // These sideways normals last just for the first and last pair; the loop below overwrites
        // those between.
        const D3DXVECTOR3 n = turn(D3DXVECTOR3(i == 1 ? 1.0f : -1.0f, 0, 0));
        w.AddVertex(BUILDINGVERTEX(place(local(p, 0)), n, uv.x, uv.y, color.x, color.y));
        w.AddVertex(BUILDINGVERTEX(place(local(p, -B)), n, uv.x, uv.y, color.x, color.y));
    }
    for (int M = 0; M < nPoints - 4; M += 2) {
        const D3DXVECTOR3& v0 = w.PieceVertex(M).p;
        const D3DXVECTOR3& v1 = w.PieceVertex(M + 1).p;
        const D3DXVECTOR3& v2 = w.PieceVertex(M + 2).p;
        const D3DXVECTOR3& v3 = w.PieceVertex(M + 3).p;
        const D3DXVECTOR3& v4 = w.PieceVertex(M + 4).p;
        // The positions are already in the frame's target space, so these normals need no turn.
        // Averaging the two faces that meet smooths the shading: (1, 0, 0) and (0, 0, -1) give
        // about (0.71, 0, -0.71). With 8 outline points, M takes 0 and 2 and sets vertices 2 to 5.
        const D3DXVECTOR3 nA = Cross(Normalized(v2 - v0), Normalized(v1 - v0));
        const D3DXVECTOR3 nB = Cross(Normalized(v4 - v2), Normalized(v3 - v2));
        const D3DXVECTOR3 n = Normalized(nA + nB);
        w.PieceVertex(M + 2).n = n;
        w.PieceVertex(M + 3).n = n;
    }
    for (int L = 0; L < nPoints - 2; L += 2) {
        w.AddTriangle(L, L + 3, L + 1);
        w.AddTriangle(L, L + 2, L + 3);
    }
    w.EndPiece();
    // Back: the outline again at the arcade's depth, facing into the building.
    for (const POINT& p : tile.Outline) {
        const D3DXVECTOR2 uv = atlas(p);
        w.AddVertex(BUILDINGVERTEX(place(local(p, -B)), kBackNormal, uv.x, uv.y, color.x, color.y));
    }
    for (int L = 0; L < nPoints - 2; L += 2) {
        w.AddTriangle(L, L + 1, L + 3);
        w.AddTriangle(L, L + 3, L + 2);
    }
    w.EndPiece();
}

void CBuilding::AddUpperFloorTile(const BldgDesc& d, const D3DXMATRIX& frame, float fw, int nKind,
                                  CBuildingMeshWriter& w)
{
    const float h = d.UpperFloorHeight;
    const TileUV wall = UvOf(GetTexture(kWallTextures, d.WallTex));
    const D3DXVECTOR2 wallColor = ColorOf(d.WallColor);
    const D3DXVECTOR3 normal(0, 1, 0);
    auto piece = [&](float x0, float z0, float x1, float z1, const QuadUV& uv, const D3DXVECTOR2& color) {
        const D3DXVECTOR3 corners[4] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
        AddQuad(w, frame, corners, normal, uv, color, kPatternA);
    };
    if (nKind != kWindow) {
        piece(-fw / 2, 0, fw / 2, h, {{wall.uL, wall.uL, wall.uR, wall.uR}, {wall.vB, wall.vT, wall.vT, wall.vB}},
              wallColor);
        return;
    }
    // With fw 4, h 3, width factor 0.5, height factor 0.6 and offset 0.5, a is 1, g is 1.8 and the
    // window spans z 0.6 to 2.4. Offset 0 sets it on the floor, 1 against the top.
    const float a = fw / 2 * d.WindowWidthFactor;
    const float g = h * d.WindowHeightFactor;
    const float zs = (h - g) * d.WindowVertOffset;
    const float ze = zs + g;
    // Both map a place on the tile to the wall texture, so the pattern runs on around the window
    // as if the wall were whole.
    auto u = [&](float x) { return wall.uL + (wall.uR - wall.uL) * (x + fw / 2) / fw; };
    auto v = [&](float z) { return wall.vT + (wall.vB - wall.vT) * (h - z) / h; };
    const TileUV win = UvOf(GetTexture(kWindowTextures, d.WindowTex));
    piece(-a, zs, a, ze, {{win.uL, win.uL, win.uR, win.uR}, {win.vB, win.vT, win.vT, win.vB}}, ColorOf(d.WindowColor));
    // The strips below and above are as wide as the window, those beside it as high as the floor.
    // Strips without size are skipped: a width factor of 1 drops both side strips.
    if (zs > 0)
        piece(-a, 0, a, zs, {{u(-a), u(-a), u(a), u(a)}, {wall.vB, v(zs), v(zs), wall.vB}}, wallColor);
    if (h > ze)
        piece(-a, ze, a, h, {{u(-a), u(-a), u(a), u(a)}, {v(ze), wall.vT, wall.vT, v(ze)}}, wallColor);
    if (-fw / 2 < -a)
        piece(-fw / 2, 0, -a, h, {{wall.uL, wall.uL, u(-a), u(-a)}, {wall.vB, wall.vT, wall.vT, wall.vB}}, wallColor);
    if (fw / 2 > a)
        piece(a, 0, fw / 2, h, {{u(a), u(a), wall.uR, wall.uR}, {wall.vB, wall.vT, wall.vT, wall.vB}}, wallColor);
}
