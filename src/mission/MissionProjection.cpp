// Projection of a ground point onto the route: the nearest sample, its
// nearer neighbour, and the point's place on the segment between them.
#include "mission/Mission.h"

#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDefaultWindowMeters = 500.0f;
constexpr float kRightAngle = 1.5707964f;
// Two samples closer than this fraction of a step are one point: the last
// two of a route that is not a loop coincide whenever its length is a whole
// number of steps.
constexpr float kSamePointFraction = 1e-3f;

float DistanceSq(const ROUTESAMPLE& sample, float x, float y)
{
    float dx = sample.matrix._41 - x, dy = sample.matrix._42 - y;
    return dx * dx + dy * dy;
}

float Distance2D(const ROUTESAMPLE& a, const ROUTESAMPLE& b)
{
    return std::hypot(b.matrix._41 - a.matrix._41, b.matrix._42 - a.matrix._42);
}

// The angle of a triangle at the corner between sides p and q, opposite o.
float AngleBetween(float p, float q, float o)
{
    if (p <= 0.0f || q <= 0.0f)
        return 0.0f;
    return std::acos(std::clamp((p * p + q * q - o * o) / (2.0f * p * q), -1.0f, 1.0f));
}

int Wrap(int k, int count) { return ((k % count) + count) % count; }

} // namespace

int CMission::NearestSample(float x, float y, float fHint, float fWindow) const
{
    const int count = GetSampleCount();
    int lo = 0, hi = count - 1;
    if (fHint >= 0.0f) {
        float window = fWindow >= 0.0f ? fWindow : CTerrain::MetersToGrid(kDefaultWindowMeters);
        // Bounded before conversion, so that a huge window cannot overflow.
        float bound = 4.0f * static_cast<float>(count);
        lo = static_cast<int>(std::clamp((fHint - window) / m_fStep, -bound, bound));
        hi = static_cast<int>(std::clamp((fHint + window) / m_fStep, -bound, bound));
        if (GetGameMode() == 0) {
            // A race course is a circuit: the window runs on past its start,
            // and once round it is enough.
            if (lo < 0) {
                lo += count;
                hi += count;
            }
            hi = std::min(hi, lo + count - 1);
        } else {
            // Only the window's part inside the route, however wide it is: a
            // route that doubles back must not pull the point onto its other leg.
            lo = std::clamp(lo, 0, count - 1);
            hi = std::clamp(hi, lo, count - 1);
        }
    }
    int nearest = Wrap(lo, count);
    float best = DistanceSq(m_Samples[nearest], x, y);
    for (int k = lo + 1; k <= hi; ++k) {
        int index = Wrap(k, count);
        float d = DistanceSq(m_Samples[index], x, y);
        if (d < best) {
            best = d;
            nearest = index;
        }
    }
    return nearest;
}

int CMission::NeighbourSample(int n, float x, float y) const
{
    const int count = GetSampleCount();
    if (GetGameMode() != 0) {
        if (n == 0)
            return 1;
        if (n == count - 1)
            return count - 2;
    }
    int before = n == 0 ? count - 1 : n - 1;
    int after = (n + 1) % count;
    return DistanceSq(m_Samples[before], x, y) < DistanceSq(m_Samples[after], x, y) ? before : after;
}

int CMission::ProjectOntoRoute(float x, float y, float* pAlong, float* pCrossTrack, float fHint, float fWindow) const
{
    if (m_Samples.empty())
        return kProjectNoRoute;
    const int count = GetSampleCount();
    const int n = NearestSample(x, y, fHint, fWindow);
    float along = m_Samples[n].distance;
    float cross = std::sqrt(DistanceSq(m_Samples[n], x, y));
    int flags = 0;
    if (count > 1) {
        int m = NeighbourSample(n, x, y);
        int a = std::min(n, m), b = std::max(n, m);
        if (b - a > 1) {
            a = count - 1; // the pair spans the closure of the loop
            b = 0;
        }
        // A pair at one point gives no direction: widen it along the route.
        while (b > a && Distance2D(m_Samples[a], m_Samples[b]) < kSamePointFraction * m_fStep) {
            if (a > 0)
                --a;
            else if (b < count - 1)
                ++b;
            else
                break;
        }
        flags = ProjectOntoPair(a, b, x, y, &along, &cross);
    }
    if (pAlong)
        *pAlong = along;
    if (pCrossTrack)
        *pCrossTrack = cross;
    return flags;
}

int CMission::ProjectOntoPair(int a, int b, float x, float y, float* pAlong, float* pCross) const
{
    const ROUTESAMPLE& A = m_Samples[a];
    const ROUTESAMPLE& B = m_Samples[b];
    const bool bRace = GetGameMode() == 0;
    const float dA = std::sqrt(DistanceSq(A, x, y));
    const float dB = std::sqrt(DistanceSq(B, x, y));
    const float dAB = Distance2D(A, B);
    int flags = 0;
    float u = 0.0f;
    if (dAB <= 0.0f) {
        *pCross = dA;
    } else if (dA + dB <= dAB) {
        u = dA / dAB; // on the segment
        *pCross = 0.0f;
    } else if (AngleBetween(dB, dAB, dA) >= kRightAngle) {
        u = 1.0f;
        *pCross = dB;
        if (!bRace && b == GetSampleCount() - 1)
            flags = kProjectPastEnd;
    } else {
        float angleA = AngleBetween(dA, dAB, dB);
        if (angleA >= kRightAngle) {
            *pCross = dA;
            if (!bRace && a == 0)
                flags = kProjectBeforeStart;
        } else {
            u = std::cos(angleA) * dA / dAB;
            *pCross = std::sin(angleA) * dA;
        }
    }
    // Across the closure of a loop sample b lies at the end of the route,
    // not at its start.
    float distanceB = b < a ? GetLength() : B.distance;
    *pAlong = u * distanceB + (1.0f - u) * A.distance;
    return flags;
}
