// The unit sphere the markers are drawn from: twelve rings of 25 points
// from 15 degrees below the top to the bottom pole, the two poles, and for a
// slice the two flat faces that close its cut.
#include "scene/markers/Ellipsoid.h"

#include "platform/math/Pi.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRings = 12;
constexpr int kSegments = 24;
constexpr int kRingPoints = kSegments + 1;

// One cut face: the centre, then 14 points down the meridian at the angle,
// all facing away from the slice. The fourteenth would lie 15 degrees past
// the bottom pole, on the far side of the sphere, and make a sliver outside
// the slice: it stays at the pole instead.
void FillCutFace(CEllipsoid::VERTEX* pVertices, float fAngle, float fNormalAngle)
{
    const D3DXVECTOR3 normal(std::cos(fNormalAngle), std::sin(fNormalAngle), 0);
    pVertices[0] = {D3DXVECTOR3(0, 0, 0), normal, 0, 0};
    for (int k = 0; k <= 13; ++k) {
        const float phi = std::min(k, 12) * kPi / 12;
        pVertices[1 + k] = {D3DXVECTOR3(std::cos(fAngle) * std::sin(phi), std::sin(fAngle) * std::sin(phi),
                                std::cos(phi)),
            normal, 0, 0};
    }
}

} // namespace

void CEllipsoid::FillVertices(VERTEX* pVertices, float fStart, float fEnd, bool bSlice)
{
    for (int i = 0; i < kRings; ++i) {
        const float phi = (i + 1) * kPi / 12;
        for (int j = 0; j < kRingPoints; ++j) {
            const float theta = fStart + (fEnd - fStart) * j / kSegments;
            const D3DXVECTOR3 p(std::cos(theta) * std::sin(phi), std::sin(theta) * std::sin(phi), std::cos(phi));
            pVertices[kRingPoints * i + j] = {p, p, float(j) / kSegments, float(i + 1) / kRings};
        }
    }
    pVertices[300] = {D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(0, 0, -1), 0.5f, 1};
    pVertices[301] = {D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 0, 1), 0.5f, 0};
    if (!bSlice)
        return;
    FillCutFace(pVertices + 302, fStart, fStart - kPi / 2);
    FillCutFace(pVertices + 317, fEnd, fEnd + kPi / 2);
}

void CEllipsoid::FillIndices(WORD* pIndices)
{
    WORD* out = pIndices;
    auto triangle = [&out](int a, int b, int c) {
        *out++ = WORD(a);
        *out++ = WORD(b);
        *out++ = WORD(c);
    };
    for (int i = 0; i < kRings - 1; ++i) {
        for (int j = 0; j < kSegments; ++j) {
            const int here = kRingPoints * i + j;
            const int below = kRingPoints * (i + 1) + j;
            triangle(here, below, here + 1);
            triangle(here + 1, below, below + 1);
        }
    }
    for (int k = 0; k < kSegments; ++k)
        triangle(300, 276 + k, 275 + k);
    for (int k = 0; k < kSegments; ++k)
        triangle(301, k, k + 1);
    for (int k = 0; k <= 12; ++k)
        triangle(302, 304 + k, 303 + k);
    for (int k = 0; k <= 12; ++k)
        triangle(317, 318 + k, 319 + k);
}
