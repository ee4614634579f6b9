// The top of a building: the cornice band (with its parapet), the roof and
// the dome.
#include "buildings/Building.h"

#include "buildings/BuildingPieces.h"
#include "platform/math/Pi.h"

#include <algorithm>
#include <cmath>

using namespace buildingpieces;

namespace {

// The dome's colour comes from this texel of the atlas.
constexpr float kDomeColorX = 769;
constexpr float kDomeColorY = 772;
// A ring has 20 columns but 21 vertices, since the seam is stored twice. With the apex that makes
// 10 * 21 + 1 = 211 vertices.
constexpr int kDomeRings = 10;
constexpr int kDomeColumns = 20;

// The ground floor has its own height and the remaining stories share another: 3 stories with
// heights 4 and 3 give 4 + 2 * 3 = 10.
float TopOfWalls(const BldgDesc& d) { return d.GrndFloorHeight + float(d.Stories - 1) * d.UpperFloorHeight; }

// The parapet flag alone is not enough: it needs a cornice to stand on, and a round building has
// none because its cornice is a plain ring band.
bool HasParapet(const BldgDesc& d)
{
    return (d.Flags & BldgDesc::kCornice) && (d.Flags & BldgDesc::kParapet) && !(d.Flags & BldgDesc::kRound);
}

// The run of the four sides, widened over the balconies when a parapet
// runs around them.
struct Run {
    float xL, xR, yS, yN;
};

// Each side moves out only if it has a balcony, so the run need not be centred on the building.
// With Xdim 20, inset 0.5, GrndFloorHeight 4, BalconyWidth 0.5 and a balcony on -X alone, xL is
// -10 + 0.5 - 2 = -11.5 and xR is 9.5.
Run SidesRun(const BldgDesc& d, float fInset, bool bOverBalconies)
{
    // BalconyWidth is a fraction of the ground floor's height. A depth of zero makes the four flag
    // tests below harmless.
    const float U = bOverBalconies ? d.GrndFloorHeight * d.BalconyWidth : 0.0f;
    Run r{-d.Xdim / 2 + fInset, d.Xdim / 2 - fInset, -d.Ydim / 2 + fInset, d.Ydim / 2 - fInset};
    if (d.Flags & BldgDesc::kBalconyNegX)
        r.xL -= U;
    if (d.Flags & BldgDesc::kBalconyPosX)
        r.xR += U;
    if (d.Flags & BldgDesc::kBalconyNegY)
        r.yS -= U;
    if (d.Flags & BldgDesc::kBalconyPosY)
        r.yN += U;
    return r;
}

// The order of the arguments decides which way the result points; the dome passes its edges
// counter-clockwise as seen from outside to get outward normals.
D3DXVECTOR3 CrossNormalized(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 c;
    D3DXVec3Cross(&c, &a, &b);
    return Normalized(c);
}

} // namespace

// Tiles are placed by their centres: a run from -10 to 10 with XcorniceRepeat 4 gives tiles 5
// wide, the first at -7.5. The repeats are divisors and must be at least 1. A tile faces its local
// +Y, and the angle given to SideFrame turns that towards its side.
void CBuilding::GenerateCornice(const BldgDesc& d, CBuildingMeshWriter& w)
{
    const float zt = TopOfWalls(d);
    if (d.Flags & BldgDesc::kRound) {
        AddRingBand(d, 2 * (d.XcorniceRepeat + d.YcorniceRepeat), zt, zt + d.CorniceHeight,
                    GetTexture(kCorniceTextures, d.CorniceTex), w);
        return;
    }
    const Run r = SidesRun(d, 0, (d.Flags & BldgDesc::kParapet) != 0);
    const float wX = (r.xR - r.xL) / float(d.XcorniceRepeat);
    for (int c = 0; c < d.XcorniceRepeat; ++c) {
        const float x = r.xL + (float(c) + 0.5f) * wX;
        AddCorniceTile(d, SideFrame(x, r.yN, zt, 0), wX, w);
        AddCorniceTile(d, SideFrame(x, r.yS, zt, kPi), wX, w);
    }
    const float wY = (r.yN - r.yS) / float(d.YcorniceRepeat);
    for (int c = 0; c < d.YcorniceRepeat; ++c) {
        const float y = r.yS + (float(c) + 0.5f) * wY;
        AddCorniceTile(d, SideFrame(r.xR, y, zt, -kPi / 2), wY, w);
        AddCorniceTile(d, SideFrame(r.xL, y, zt, kPi / 2), wY, w);
    }
}

void CBuilding::AddCorniceTile(const BldgDesc& d, const D3DXMATRIX& frame, float fw, CBuildingMeshWriter& w)
{
    const TileUV t = UvOf(GetTexture(kCorniceTextures, d.CorniceTex));
    const D3DXVECTOR2 color = ColorOf(d.CorniceColor);
    const float CH = d.CorniceHeight;
    const QuadUV uv = {{t.uL, t.uL, t.uR, t.uR}, {t.vB, t.vT, t.vT, t.vB}};
    const D3DXVECTOR3 front[4] = {{-fw / 2, 0, 0}, {-fw / 2, 0, CH}, {fw / 2, 0, CH}, {fw / 2, 0, 0}};
    AddQuad(w, frame, front, D3DXVECTOR3(0, 1, 0), uv, color, kPatternA);
    if (!(d.Flags & BldgDesc::kParapet))
        return;
    // The inner side stands a quarter of the cornice height behind the front. Its corners are
    // listed in the same order as the front's but it faces the other way, hence the other pattern.
    const D3DXVECTOR3 back[4] = {
        {-fw / 2, -CH / 4, 0}, {-fw / 2, -CH / 4, CH}, {fw / 2, -CH / 4, CH}, {fw / 2, -CH / 4, 0}};
    AddQuad(w, frame, back, D3DXVECTOR3(0, -1, 0), uv, color, kPatternB);
    // The cap is CH / 4 deep, so it takes a quarter of the tile's height and keeps the front's
    // texture scale. With vT 0.2 and vB 0.6, vQ is 0.3.
    const float vQ = t.vT + (t.vB - t.vT) / 4;
    const D3DXVECTOR3 top[4] = {{-fw / 2, 0, CH}, {-fw / 2, -CH / 4, CH}, {fw / 2, -CH / 4, CH}, {fw / 2, 0, CH}};
    AddQuad(w, frame, top, D3DXVECTOR3(0, 0, 1), {{t.uL, t.uL, t.uR, t.uR}, {vQ, t.vT, t.vT, vQ}}, color,
            kPatternA);
}

void CBuilding::GenerateRoof(const BldgDesc& d, CBuildingMeshWriter& w)
{
    if (d.Flags & BldgDesc::kRound) {
        // The rim needs as many corners as the ring it rests on, or gaps would show between them.
        // With a cornice this is the count GenerateCornice uses: repeats of 4 and 3 give 14.
        int n = 2 * (d.XdoorRepeat + d.YdoorRepeat);
        if (d.Flags & BldgDesc::kCornice)
            n = 2 * (d.XcorniceRepeat + d.YcorniceRepeat);
        else if (d.Stories > 1)
            n = 2 * (d.XwindowRepeat + d.YwindowRepeat);
        const D3DXVECTOR3 up(0, 0, 1);
        w.AddVertex(BUILDINGVERTEX(D3DXVECTOR3(0, 0, d.Zdim), up, 0, 0));
        for (int i = 0; i < n; ++i) {
            const float a = 2 * kPi * float(i) / float(n);
            w.AddVertex(
                BUILDINGVERTEX(D3DXVECTOR3(std::cos(a) * d.Xdim / 2, std::sin(a) * d.Ydim / 2, d.Zdim), up, 0, 0));
        }
        // A fan around vertex 0. The modulo closes it: with n = 14 the last triangle is 0, 14, 1.
        for (int i = 0; i < n; ++i)
            w.AddTriangle(0, 1 + i, 1 + (i + 1) % n);
        w.EndPiece();
        return;
    }
    const bool bParapet = HasParapet(d);
    // With a parapet the roof reaches out over the balconies and stops at the parapet's inner
    // side, CH / 4 in from the front.
    const Run r = SidesRun(d, bParapet ? d.CorniceHeight / 4 : 0.0f, bParapet);
    D3DXMATRIX frame;
    // Balconies on one side shift the middle of the run, so the rectangle is centred on the run
    // and not on the building.
    D3DXMatrixTranslation(&frame, (r.xL + r.xR) / 2, (r.yS + r.yN) / 2, d.Zdim);
    AddTiledRectangle(frame, r.xR - r.xL, r.yN - r.yS, 1, 1, GetTexture(kRoofTextures, d.RoofTex),
                      GetTexture(kColorTextures, d.RoofColor), w);
}

// The shorter side sets the diameter, so a factor of up to 1 keeps the base within both
// dimensions. A 20 by 12 building with both factors 0.5 gives D = 6, R = 3 and rz = 1.5.
void CBuilding::GenerateDome(const BldgDesc& d, CBuildingMeshWriter& w)
{
    const D3DXVECTOR3 C(0, 0, d.Zdim);
    const float D = std::min(d.Xdim, d.Ydim) * d.DomeDiameterFactor;
    const float R = D / 2, rz = D * d.DomeHeightFactor / 2;
    const BldgTextureSpec& tile = GetTexture(kColorTextures, d.DomeTex);
    const float W = float(GetAtlasWidth()), H = float(GetAtlasHeight());
    const float X0 = float(tile.TextureX), Y0 = float(tile.TextureY);
    const float X1 = X0 + float(tile.TextureWidth), Y1 = Y0 + float(tile.TextureHeight);
    const float cu = kDomeColorX / W, cv = kDomeColorY / H;
    for (int r = 0; r < kDomeRings; ++r) {
        // Rings climb in steps of 9 degrees, from 0 to 81; the pole is the single vertex added
        // after the loop.
        const float phi = float(r) * (kPi / 2) / float(kDomeRings);
        const float t = float(r) / float(kDomeRings);
        // Scales the ring's radius but not its height. Style 1 bulges to about 1.3 at ring 3 and
        // then narrows towards 0.7; style 2 shrinks steadily from 1 through 0.7 at ring 5. Other
        // values keep the plain ellipsoid.
        float f = 1;
        if (d.DomeStyle == 1)
            f = std::sin(1.5f * kPi * t) * 0.3f + 1;
        else if (d.DomeStyle == 2)
            f = std::sin(kPi * t + kPi / 2) * 0.3f + 0.7f;
        // Runs one column past the full turn: columns 0 and 20 share a position but need the left
        // and the right edge of the tile.
        for (int k = 0; k <= kDomeColumns; ++k) {
            const float theta = float(k) * 2 * kPi / float(kDomeColumns);
            const D3DXVECTOR3 p = C + D3DXVECTOR3(f * std::cos(theta) * std::cos(phi) * R,
                                                  f * std::sin(theta) * std::cos(phi) * R, std::sin(phi) * rz);
            w.AddVertex(BUILDINGVERTEX(p, Normalized(p - C), (X0 + float(k) / kDomeColumns * (X1 - X0)) / W,
                                       (Y1 + float(r) / kDomeRings * (Y0 - Y1)) / H, cu, cv));
        }
    }
    const int top = kDomeRings * (kDomeColumns + 1);
    w.AddVertex(BUILDINGVERTEX(C + D3DXVECTOR3(0, 0, rz), D3DXVECTOR3(0, 0, 1), (X0 + (X1 - X0) / 2) / W, Y0 / H, cu,
                               cv));
    if (d.DomeStyle != 0) {
        // Smoothed from the neighbours' positions, which the new normals
        // do not change, so the order of the vertices does not matter.
        for (int r = 0; r < kDomeRings; ++r) {
            for (int k = 0; k <= kDomeColumns; ++k) {
                const int i = r * (kDomeColumns + 1) + k;
                const D3DXVECTOR3 p = w.PieceVertex(i).p;
                // Steps over the doubled seam vertex. Column 20 takes column 1 as its right
                // neighbour and column 0 takes column 19 as its left, because the twin lies at the
                // same point and would give an edge of zero length.
                const int right = k == kDomeColumns ? i - (kDomeColumns - 1) : i + 1;
                const int left = k == 0 ? i + (kDomeColumns - 1) : i - 1;
                const int up = r == kDomeRings - 1 ? top : i + kDomeColumns + 1;
                const D3DXVECTOR3 eR = Normalized(w.PieceVertex(right).p - p);
                const D3DXVECTOR3 eL = Normalized(w.PieceVertex(left).p - p);
                const D3DXVECTOR3 eU = Normalized(w.PieceVertex(up).p - p);
                // Adds the normals of the faces around the vertex. Ring 0 has nothing below it and
                // makes do with the upper two.
                D3DXVECTOR3 n = CrossNormalized(eR, eU) + CrossNormalized(eU, eL);
                if (r > 0) {
                    const D3DXVECTOR3 eD = Normalized(w.PieceVertex(i - kDomeColumns - 1).p - p);
                    n += CrossNormalized(eL, eD) + CrossNormalized(eD, eR);
                }
                w.PieceVertex(i).n = Normalized(n);
            }
        }
    }
    for (int k = 0; k < kDomeColumns; ++k) {
        for (int r = 0; r < kDomeRings - 1; ++r) {
            // Each cell between two rings becomes two triangles: for i = 0 they are 0, 22, 21 and
            // 0, 1, 22. The last ring, from index 189, is joined to the apex instead.
            const int i = (kDomeColumns + 1) * r + k;
            w.AddTriangle(i, i + kDomeColumns + 2, i + kDomeColumns + 1);
            w.AddTriangle(i, i + 1, i + kDomeColumns + 2);
        }
        const int base = (kDomeColumns + 1) * (kDomeRings - 1);
        w.AddTriangle(base + k, base + k + 1, top);
    }
    w.EndPiece();
}
