// Hand-edited walls: each side one wall with rectangular openings, the wall
// surface swept around them in horizontal bands, a recessed panel in every
// window and door, reveals around each opening, and the inside of the
// building when an empty opening lets it be seen.
#include "buildings/Building.h"

#include "buildings/BuildingPieces.h"
#include "platform/math/Pi.h"

#include <algorithm>
#include <vector>

using namespace buildingpieces;

namespace {

// The wall frames: origin at the side's centre at half the wall height,
// x along the wall, y down, z out of the building.
D3DXMATRIX WallFrame(const D3DXVECTOR3& origin, const D3DXVECTOR3& x, const D3DXVECTOR3& z)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._11 = x.x, m._12 = x.y, m._13 = x.z;
    m._21 = 0, m._22 = 0, m._23 = -1;
    m._31 = z.x, m._32 = z.y, m._33 = z.z;
    m._41 = origin.x, m._42 = origin.y, m._43 = origin.z;
    return m;
}

// The same wall seen from inside: z reversed, 2 x thickness further in.
D3DXMATRIX InnerFrame(const D3DXMATRIX& outer, float fThickness)
{
    D3DXMATRIX m = outer;
    m._41 -= 2 * fThickness * outer._31;
    m._42 -= 2 * fThickness * outer._32;
    m._43 -= 2 * fThickness * outer._33;
    m._31 = -outer._31, m._32 = -outer._32, m._33 = -outer._33;
    return m;
}

const int kPatternInnerP[6] = {0, 2, 1, 0, 3, 2};

} // namespace

void CBuilding::BuildCustomWalls(BldgDesc& d, CBuildingMeshWriter& w)
{
    const float H = d.WallHeight;
    struct Side {
        int nWall;
        float fWidth;
        D3DXMATRIX frame;
    };
    const Side sides[4] = {
        {BldgDesc::kPosY, d.Xdim, WallFrame({0, d.Ydim / 2, H / 2}, {1, 0, 0}, {0, 1, 0})},
        {BldgDesc::kPosX, d.Ydim, WallFrame({d.Xdim / 2, 0, H / 2}, {0, -1, 0}, {1, 0, 0})},
        {BldgDesc::kNegY, d.Xdim, WallFrame({0, -d.Ydim / 2, H / 2}, {-1, 0, 0}, {0, -1, 0})},
        {BldgDesc::kNegX, d.Ydim, WallFrame({-d.Xdim / 2, 0, H / 2}, {0, 1, 0}, {-1, 0, 0})},
    };
    int nOpen = 0;
    for (const Side& side : sides) {
        BldgWall& wall = d.Walls[side.nWall];
        wall.Resize(side.fWidth, H);
        nOpen |= AddWallWithOpenings(side.frame, wall, 0, w);
    }
    if (!nOpen)
        return;
    for (const Side& side : sides) {
        const BldgWall& wall = d.Walls[side.nWall];
        AddWallWithOpenings(InnerFrame(side.frame, wall.Thickness), wall, 1, w);
    }
    const BldgTextureSpec& last = GetTexture(kColorTextures, GetTextureCount(kColorTextures) - 1);
    D3DXMATRIX floor;
    D3DXMatrixTranslation(&floor, 0, 0, 0.1f);
    AddTiledRectangle(floor, d.Xdim, d.Ydim, 1, 1, last, last, w);
    D3DXMATRIX ceiling;
    D3DXMatrixTranslation(&ceiling, 0, 0, H);
    AddTiledRectangle(Offset(ceiling, 0, 0, 0, kPi), d.Xdim, d.Ydim, 1, 1, last, last, w);
}

int CBuilding::AddWallWithOpenings(const D3DXMATRIX& frame, const BldgWall& wall, int nInner, CBuildingMeshWriter& w)
{
    const TileUV t = UvOf(GetTexture(kWallTextures, wall.Texture));
    const D3DXVECTOR2 color = ColorOf(wall.Color);
    auto u = [&](float x) { return t.uL + (x - wall.Xmin) / (wall.Xmax - wall.Xmin) * (t.uR - t.uL); };
    auto v = [&](float y) { return t.vT + (y - wall.Ymin) / (wall.Ymax - wall.Ymin) * (t.vB - t.vT); };
    // The inner faces get no normal at all: seen only through an empty
    // opening, they stay unlit.
    D3DXVECTOR3 normal(0, 0, 0);
    const D3DXVECTOR3 out(0, 0, 1);
    if (!nInner)
        D3DXVec3TransformNormal(&normal, &out, &frame);
    const int* P = nInner ? kPatternInnerP : kPatternA;
    const int* Q = nInner ? kPatternA : kPatternB;
    auto quad = [&](const D3DXVECTOR3 (&c)[4], const QuadUV& uv, const D3DXVECTOR2& col, const int* pattern) {
        AddQuad(w, frame, c, normal, uv, col, pattern, true);
    };
    // The wall surface, band by band between the openings' top and bottom edges.
    std::vector<float> edges;
    for (int i = 0; i < wall.nOpenings; ++i) {
        edges.push_back(wall.pOpenings[i].Ymin);
        edges.push_back(wall.pOpenings[i].Ymax);
    }
    std::sort(edges.begin(), edges.end());
    std::vector<bool> taken(size_t(wall.nOpenings));
    size_t nEdge = 0;
    float y0 = wall.Ymin, y1 = wall.Ymin;
    do {
        while (y1 <= y0) {
            if (nEdge >= edges.size()) {
                y1 = wall.Ymax;
                break;
            }
            y1 = edges[nEdge++];
        }
        std::fill(taken.begin(), taken.end(), false);
        float x0 = wall.Xmin;
        for (;;) {
            float xe = wall.Xmax;
            int nTaken = -1;
            for (int i = 0; i < wall.nOpenings; ++i) {
                const BldgOpening& o = wall.pOpenings[i];
                // Each opening once per row, so an opening whose right edge
                // lies left of its left edge cannot hold the row forever.
                if (!taken[size_t(i)] && o.Ymin < y1 && y1 <= o.Ymax && x0 <= o.Xmin && o.Xmin < xe) {
                    xe = o.Xmin;
                    nTaken = i;
                }
            }
            if (xe > x0) {
                const D3DXVECTOR3 c[4] = {{x0, y0, 0}, {xe, y0, 0}, {xe, y1, 0}, {x0, y1, 0}};
                quad(c, {{u(x0), u(xe), u(xe), u(x0)}, {v(y0), v(y0), v(y1), v(y1)}}, color, P);
            }
            if (nTaken < 0)
                break;
            taken[size_t(nTaken)] = true;
            x0 = wall.pOpenings[nTaken].Xmax;
        }
        y0 = y1;
    } while (y1 < wall.Ymax);
    // Panels and reveals.
    int nEmpty = 0;
    const float T = wall.Thickness;
    for (int i = 0; i < wall.nOpenings; ++i) {
        const BldgOpening& o = wall.pOpenings[i];
        const float x0 = o.Xmin, x1 = o.Xmax, yT = o.Ymin, yB = o.Ymax;
        // An empty opening has no panel but keeps its reveals: they close
        // the gap between the outer and the inner face around the hole.
        if (o.GetKind() == BldgOpening::kEmpty) {
            nEmpty = 1;
        } else {
            const bool bWindow = o.GetKind() == BldgOpening::kWindow;
            const TileUV p = UvOf(GetTexture(bWindow ? kWindowTextures : kDoorTextures, o.Texture));
            const D3DXVECTOR3 panel[4] = {{x0, yT, -T}, {x1, yT, -T}, {x1, yB, -T}, {x0, yB, -T}};
            quad(panel, {{p.uL, p.uR, p.uR, p.uL}, {p.vT, p.vT, p.vB, p.vB}}, ColorOf(o.Color), P);
        }
        if (T <= 0)
            continue;
        auto reveal = [&](const D3DXVECTOR3 (&c)[4], const D3DXVECTOR3& local, const QuadUV& uv, const int* pattern) {
            AddQuad(w, frame, c, local, uv, color, pattern);
        };
        reveal({{x0, yB, -T}, {x1, yB, -T}, {x1, yB, 0}, {x0, yB, 0}}, {0, -1, 0},
               {{u(x0), u(x1), u(x1), u(x0)}, {v(yB - T), v(yB - T), v(yB), v(yB)}}, P);
        reveal({{x0, yT, -T}, {x1, yT, -T}, {x1, yT, 0}, {x0, yT, 0}}, {0, 1, 0},
               {{u(x0), u(x1), u(x1), u(x0)}, {v(yT + T), v(yT + T), v(yT), v(yT)}}, Q);
        reveal({{x1, yT, -T}, {x1, yB, -T}, {x1, yB, 0}, {x1, yT, 0}}, {-1, 0, 0},
               {{u(x1 - T), u(x1 - T), u(x1), u(x1)}, {v(yT), v(yB), v(yB), v(yT)}}, Q);
        reveal({{x0, yT, -T}, {x0, yB, -T}, {x0, yB, 0}, {x0, yT, 0}}, {1, 0, 0},
               {{u(x0 + T), u(x0 + T), u(x0), u(x0)}, {v(yT), v(yB), v(yB), v(yT)}}, P);
    }
    return nEmpty;
}
