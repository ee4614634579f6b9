#include "terrain/GroundEdge.h"

#include "terrain/Terrain.h"

namespace {

// Column c and row r stand at grid position c - 0.5 and r - 0.5. The tiles
// start at column and row 1; the ground height follows the file's samples
// up to the last column and row but one, and is flat beyond.
constexpr float kFirstSample = 1.0f;
constexpr float kSamplesBeforeLast = 2.0f;
constexpr float kSampleOffset = 0.5f;

// Keeps v within [lo, hi] (their middle when they cross); the sign of the
// way out, -1 through lo and +1 through hi, or 0 when v was inside.
int HoldBetween(float* v, float lo, float hi)
{
    if (lo > hi) {
        const float middle = (lo + hi) / 2;
        const int out = *v < middle ? -1 : *v > middle ? 1 : 0;
        *v = middle;
        return out;
    }
    if (*v < lo) {
        *v = lo;
        return -1;
    }
    if (*v > hi) {
        *v = hi;
        return 1;
    }
    return 0;
}

// Takes the part of the speed that points the way out, and nothing else.
void TakeOutwardSpeed(float* speed, int out)
{
    if (out * *speed > 0)
        *speed = 0;
}

} // namespace

bool CGroundEdge::GetExtent(float* pLeft, float* pTop, float* pRight, float* pBottom)
{
    if (!CTerrain::GetDEMHeader())
        return false;
    *pLeft = kFirstSample - kSampleOffset;
    *pTop = kFirstSample - kSampleOffset;
    *pRight = float(CTerrain::GetDEMcolumns()) - kSamplesBeforeLast - kSampleOffset;
    *pBottom = float(CTerrain::GetDEMrows()) - kSamplesBeforeLast - kSampleOffset;
    return true;
}

bool CGroundEdge::Hold(float* pX, float* pY, float fMargin, D3DXVECTOR3* pVelocity)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    if (!GetExtent(&left, &top, &right, &bottom))
        return false;
    const int outX = HoldBetween(pX, left + fMargin, right - fMargin);
    const int outY = HoldBetween(pY, top + fMargin, bottom - fMargin);
    if (pVelocity) {
        TakeOutwardSpeed(&pVelocity->x, outX);
        TakeOutwardSpeed(&pVelocity->y, outY);
    }
    return outX != 0 || outY != 0;
}
