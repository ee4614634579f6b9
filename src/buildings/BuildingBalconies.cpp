// Balconies and awnings hung on the sides of a rectangular building.
#include "buildings/Building.h"

#include "buildings/BuildingPieces.h"
#include "platform/math/Pi.h"

#include <algorithm>
#include <cmath>

using namespace buildingpieces;

namespace {

// Balcony end flags.
constexpr int kCloseEnd = 1;  // the +x end of the side frame
constexpr int kCloseStart = 2; // the -x end
constexpr int kUnderRoof = 4;  // top storey under a parapet's widened roof

// Every measure comes from a storey height, so a balcony scales with its building: D is its reach
// from the wall, s the thickness of the slab, P the side of a square post and Hr the height of the
// rail.
struct BalconySizes {
    float D, s, P, Hr;
};

BalconySizes SizesOf(const BldgDesc& d)
{
    BalconySizes z;
    // BalconyWidth is a fraction of the ground floor's height, not a length. With a ground floor
    // of 4, upper floors of 3 and a BalconyWidth of 0.5, D is 2, s is 0.3, P is max(0.3, 0.4) =
    // 0.4 and Hr is 0.75.
    z.D = d.GrndFloorHeight * d.BalconyWidth;
    z.s = d.Stories > 1 ? d.UpperFloorHeight / 10 : d.GrndFloorHeight / 12;
    z.P = std::max(z.s, 0.2f * z.D);
    z.Hr = d.UpperFloorHeight / 4;
    return z;
}

// A box face given by its four corners.
void Face(CBuildingMeshWriter& w, const D3DXMATRIX& frame, const D3DXVECTOR3 (&c)[4], const D3DXVECTOR3& normal,
          const QuadUV& uv, const D3DXVECTOR2& color, const int* pattern)
{
    AddQuad(w, frame, c, normal, uv, color, pattern);
}

} // namespace

// Each storey gets a slab at its ceiling, carried by posts from its floor, so the slab of one
// storey is what the rail of the next one stands on.
void CBuilding::GenerateBalconies(const BldgDesc& d, CBuildingMeshWriter& w)
{
    const int F = d.Flags;
    if (!(F & (BldgDesc::kBalconyPosX | BldgDesc::kBalconyNegX | BldgDesc::kBalconyPosY | BldgDesc::kBalconyNegY)))
        return;
    const float D = SizesOf(d).D;
    const bool bPosY = F & BldgDesc::kBalconyPosY, bNegY = F & BldgDesc::kBalconyNegY;
    for (int t = 0; t < d.Stories; ++t) {
        const float z = t == 0 ? 0.0f : d.GrndFloorHeight + float(t - 1) * d.UpperFloorHeight;
        const float h = t == 0 ? d.GrndFloorHeight : d.UpperFloorHeight;
        const int nTop = ((F & BldgDesc::kCornice) && (F & BldgDesc::kParapet) && t == d.Stories - 1) ? kUnderRoof : 0;
        // An end is closed only where no balcony carries on round the corner. The frame's x axis
        // runs towards -Y on this side and towards +Y on the opposite one, so the two calls pair
        // the end flags with bPosY and bNegY the other way round.
        if (F & BldgDesc::kBalconyPosX)
            AddBalcony(d, SideFrame(d.Xdim / 2, 0, z, -kPi / 2), d.Ydim, h, d.YdoorRepeat,
                       (bPosY ? 0 : kCloseStart) | (bNegY ? 0 : kCloseEnd) | nTop, w);
        if (F & BldgDesc::kBalconyNegX)
            AddBalcony(d, SideFrame(-d.Xdim / 2, 0, z, kPi / 2), d.Ydim, h, d.YdoorRepeat,
                       (bPosY ? 0 : kCloseEnd) | (bNegY ? 0 : kCloseStart) | nTop, w);
        // The corner squares belong to the Y sides alone, so two balconies never both fill one.
        // With Xdim 10, D 2 and an X balcony on +X only, xW is -5 and xE is 7: a balcony 12 long,
        // centred on 1.
        const float xW = -d.Xdim / 2 - ((F & BldgDesc::kBalconyNegX) ? D : 0.0f);
        const float xE = d.Xdim / 2 + ((F & BldgDesc::kBalconyPosX) ? D : 0.0f);
        if (bPosY)
            AddBalcony(d, SideFrame((xW + xE) / 2, d.Ydim / 2, z, 0), xE - xW, h, d.XdoorRepeat,
                       kCloseEnd | kCloseStart | nTop, w);
        if (bNegY)
            AddBalcony(d, SideFrame((xW + xE) / 2, -d.Ydim / 2, z, kPi), xE - xW, h, d.XdoorRepeat,
                       kCloseEnd | kCloseStart | nTop, w);
    }
}

// In the frame, x runs along the wall, y outwards from it and z up from the storey's floor; fw is
// the length, h the storey's height and n the number of bays.
void CBuilding::AddBalcony(const BldgDesc& d, const D3DXMATRIX& frame, float fw, float h, int n, int nEnds,
                           CBuildingMeshWriter& wr)
{
    const BalconySizes z = SizesOf(d);
    const float D = z.D, s = z.s, P = z.P, Hr = z.Hr;
    const BldgTextureSpec& tile = GetTexture(kBalconyTextures, d.BalconyFloorTex);
    const BldgTextureSpec& swatch = GetTexture(kColorTextures, d.BalconyColor);
    const TileUV t = UvOf(tile);
    const D3DXVECTOR2 color = ColorOf(swatch);
    // The slab.
    if (!(nEnds & kUnderRoof))
        AddTiledRectangle(Offset(frame, 0, D / 2, h), fw, D, n, 1, tile, swatch, wr);
    AddTiledRectangle(Offset(frame, 0, D / 2, h - s, kPi), fw, D, n, 1, tile, swatch, wr);
    AddTiledRectangle(Offset(frame, 0, D, h - s / 2, -kPi / 2), fw, s, n, 1, tile, swatch, wr);
    const QuadUV endUV = {{t.uL, t.uL, t.uR, t.uR}, {t.vT, t.vB, t.vB, t.vT}};
    Face(wr, frame, {{-fw / 2, 0, h - s}, {-fw / 2, 0, h}, {-fw / 2, D, h}, {-fw / 2, D, h - s}}, {-1, 0, 0}, endUV,
         color, kPatternA);
    Face(wr, frame, {{fw / 2, 0, h - s}, {fw / 2, 0, h}, {fw / 2, D, h}, {fw / 2, D, h - s}}, {1, 0, 0}, endUV, color,
         kPatternB);
    // The posts, the outermost flush with the slab's ends.
    const QuadUV postUV = {{t.uL, t.uR, t.uR, t.uL}, {t.vT, t.vT, t.vB, t.vB}};
    // n bays need n + 1 posts, and the minimum of one bay avoids a division by zero. With fw 10, P
    // 0.4 and n 4 the centres run from -4.8 to 4.8 in steps of 2.4, so the first post fills -5 to
    // -4.6.
    const int nPosts = std::max(n, 1);
    for (int i = 0; i <= nPosts; ++i) {
        const float c = -(fw - P) / 2 + float(i) * (fw - P) / float(nPosts);
        const float x0 = c - P / 2, x1 = c + P / 2, y0 = D - P, y1 = D, z0 = 0, z1 = h - s;
        Face(wr, frame, {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, {-1, 0, 0}, postUV, color, kPatternA);
        Face(wr, frame, {{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}}, {1, 0, 0}, postUV, color, kPatternB);
        Face(wr, frame, {{x0, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}}, {0, -1, 0}, postUV, color, kPatternB);
        Face(wr, frame, {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}, {0, 1, 0}, postUV, color, kPatternA);
    }
    // The rail stands on the slab of the storey below, so never on the ground.
    if (frame._43 <= 0)
        return;
    // The rail is P / 2 thick and runs through the middle of the posts: with D 2 and P 0.4 the
    // posts take 1.6 to 2 and the rail 1.7 to 1.9.
    const float yF = D - P / 4, yB = D - 3 * P / 4;
    AddTiledRectangle(Offset(frame, 0, yF, Hr / 2, -kPi / 2), fw, Hr, n, 1, tile, swatch, wr);
    AddTiledRectangle(Offset(frame, 0, yB, Hr / 2, kPi / 2), fw, Hr, n, 1, tile, swatch, wr);
    AddTiledRectangle(Offset(frame, 0, (yF + yB) / 2, Hr), fw, P / 2, n, 1, tile, swatch, wr);
    // Closes an end from the wall to the middle of the rail. Its outer edge is buried in the rail
    // and needs no face.
    auto endWall = [&](float x0, float x1) {
        const float y = D - P / 2;
        const QuadUV sideUV = {{t.uL, t.uL, t.uR, t.uR}, {t.vT, t.vB, t.vB, t.vT}};
        Face(wr, frame, {{x0, 0, 0}, {x0, 0, Hr}, {x0, y, Hr}, {x0, y, 0}}, {-1, 0, 0}, sideUV, color, kPatternA);
        Face(wr, frame, {{x1, 0, 0}, {x1, 0, Hr}, {x1, y, Hr}, {x1, y, 0}}, {1, 0, 0}, sideUV, color, kPatternB);
        Face(wr, frame, {{x0, 0, Hr}, {x0, y, Hr}, {x1, y, Hr}, {x1, 0, Hr}}, {0, 0, 1},
             {{t.uL, t.uR, t.uR, t.uL}, {t.vT, t.vT, t.vB, t.vB}}, color, kPatternB);
    };
    if (nEnds & kCloseStart) {
        const float x0 = -fw / 2 + P / 4;
        endWall(x0, x0 + P / 2);
    }
    if (nEnds & kCloseEnd) {
        const float x1 = fw / 2 - P / 4;
        endWall(x1 - P / 2, x1);
    }
}

void CBuilding::GenerateAwnings(const BldgDesc& d, CBuildingMeshWriter& w)
{
    const int F = d.Flags;
    const float D = SizesOf(d).D;
    // Where the side has a balcony, the awning starts at the balcony's outer edge, or it would
    // hang beneath the slab. Its length stays that of the wall.
    auto push = [&](int nBalcony) { return (F & nBalcony) ? D : 0.0f; };
    if (F & BldgDesc::kAwningPosX)
        AddAwning(d, SideFrame(d.Xdim / 2 + push(BldgDesc::kBalconyPosX), 0, 0, -kPi / 2), d.Ydim, d.YdoorRepeat, w);
    if (F & BldgDesc::kAwningNegX)
        AddAwning(d, SideFrame(-d.Xdim / 2 - push(BldgDesc::kBalconyNegX), 0, 0, kPi / 2), d.Ydim, d.YdoorRepeat, w);
    if (F & BldgDesc::kAwningPosY)
        AddAwning(d, SideFrame(0, d.Ydim / 2 + push(BldgDesc::kBalconyPosY), 0, 0), d.Xdim, d.XdoorRepeat, w);
    if (F & BldgDesc::kAwningNegY)
        AddAwning(d, SideFrame(0, -d.Ydim / 2 - push(BldgDesc::kBalconyNegY), 0, kPi), d.Xdim, d.XdoorRepeat, w);
}

// A sloping sheet hung from the top of the ground floor, with a triangle at each end. It has no
// thickness: each surface is laid twice, with opposite normals and windings, to show from both
// sides.
void CBuilding::AddAwning(const BldgDesc& d, const D3DXMATRIX& frame, float fw, int n, CBuildingMeshWriter& w)
{
    const TileUV t = UvOf(GetTexture(kAwningTextures, d.AwningTex));
    // AwningAngle is in radians below the horizontal. With G 4, an AwningWidth of 0.5 and an angle
    // of pi/6, L is 2, reach about 1.73 and drop 1.
    const float a = d.AwningAngle, G = d.GrndFloorHeight, L = d.AwningWidth * d.GrndFloorHeight;
    const float reach = L * std::cos(a), drop = L * std::sin(a);
    auto place = [&](const D3DXVECTOR3& p) {
        D3DXVECTOR3 out;
        D3DXVec3TransformCoord(&out, &p, &frame);
        return out;
    };
    auto turn = [&](const D3DXVECTOR3& v) {
        D3DXVECTOR3 out;
        D3DXVec3TransformNormal(&out, &v, &frame);
        return out;
    };
    const D3DXVECTOR3 N = turn(D3DXVECTOR3(0, std::sin(a), std::cos(a)));
    const D3DXVECTOR3 under = -N;
    const int nColumns = std::max(n, 1);
    for (int i = 0; i <= nColumns; ++i) {
        const float x = fw * (float(i) / float(nColumns) - 0.5f);
        // Switching u between the tile's two edges mirrors every other column, so neighbours can
        // share the vertices of their common edge and the pattern still meets there.
        const float u = (i % 2) ? t.uL : t.uR;
        const D3DXVECTOR3 top = place(D3DXVECTOR3(x, 0, G)), outer = place(D3DXVECTOR3(x, reach, G - drop));
        w.AddVertex(BUILDINGVERTEX(top, N, u, t.vT));
        w.AddVertex(BUILDINGVERTEX(outer, N, u, t.vB));
        w.AddVertex(BUILDINGVERTEX(top, under, u, t.vT));
        w.AddVertex(BUILDINGVERTEX(outer, under, u, t.vB));
    }
    for (int i = 0; i < nColumns; ++i) {
        // Each column edge has four vertices: top and outer for the upper side, then the same two
        // for the underside. Hence the step of 4, with b + 4 to b + 7 on the next edge.
        const int b = 4 * i;
        w.AddTriangle(b, b + 4, b + 5);
        w.AddTriangle(b, b + 5, b + 1);
        w.AddTriangle(b + 2, b + 7, b + 6);
        w.AddTriangle(b + 2, b + 3, b + 7);
    }
    // Indices count from the start of a piece, so the end triangles below begin at 0 again.
    w.EndPiece();
    for (const float x : {fw / 2, -fw / 2}) {
        const D3DXVECTOR3 p[3] = {place(D3DXVECTOR3(x, 0, G)), place(D3DXVECTOR3(x, reach, G - drop)),
                                  place(D3DXVECTOR3(x, 0, G - drop))};
        const float uv[3][2] = {{t.uL, t.vT}, {t.uR, t.vB}, {t.uL, t.vB}};
        for (const D3DXVECTOR3& n : {turn(D3DXVECTOR3(-1, 0, 0)), turn(D3DXVECTOR3(1, 0, 0))})
            for (int k = 0; k < 3; ++k)
                w.AddVertex(BUILDINGVERTEX(p[k], n, uv[k][0], uv[k][1]));
        w.AddTriangle(0, 1, 2);
        w.AddTriangle(3, 5, 4);
        w.EndPiece();
    }
}
