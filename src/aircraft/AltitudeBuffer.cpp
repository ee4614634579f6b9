/*
 * Keeps a sliding window of heights along a route and limits their slope as each one is stored.
 * CopyWindow must come first, since without entries Store refuses and Read gives 0; Store then
 * adds heights at growing distances, and Read interpolates between those still kept.
 */
#include "aircraft/AltitudeBuffer.h"

ALTITUDEBUFFER::~ALTITUDEBUFFER() { delete[] pEntries; }

void ALTITUDEBUFFER::CopyWindow(const ALTITUDEBUFFER& other)
{
    delete[] pEntries;
    pEntries = nullptr;
    nEntryCount = other.nEntryCount > 0 ? other.nEntryCount : 0;
    nStartIndex = other.nStartIndex;
    fFirstDistance = other.fFirstDistance;
    fLastDistance = other.fLastDistance;
    if (nEntryCount > 0)
        pEntries = new float[nEntryCount]();
}

bool ALTITUDEBUFFER::Store(float fDistance, float fHeight, float fSlope)
{
    if (!pEntries || fDistance < fFirstDistance)
        return false;
    // A full ring drops its oldest height to make room.
    if (static_cast<int>(fDistance - fFirstDistance) >= nEntryCount) {
        // One entry is dropped per call, so distances have to advance by one grid unit at a time.
        nStartIndex = Wrap(nStartIndex + 1);
        fFirstDistance += 1.0f;
    }
    const int j = Wrap(nStartIndex + static_cast<int>(fDistance - fFirstDistance));
    pEntries[j] = fHeight;
    if (j != nStartIndex && pEntries[j] < pEntries[Wrap(j - 1)] - fSlope)
        pEntries[j] = pEntries[Wrap(j - 1)] - fSlope;
    // A climb too steep for the aircraft lifts the heights before it instead.
    for (int m = j; m != nStartIndex; m = Wrap(m - 1)) {
        // With a slope of 10, storing 25 after 0, 0, 0 leaves 0, 5, 15, 25: the walk back stops at
        // the first step that is already gentle enough.
        if (pEntries[m] <= pEntries[Wrap(m - 1)] + fSlope)
            break;
        pEntries[Wrap(m - 1)] = pEntries[m] - fSlope;
    }
    fLastDistance = fDistance;
    return true;
}

float ALTITUDEBUFFER::Read(float fDistance) const
{
    if (!pEntries || nEntryCount <= 0)
        return 0.0f;
    if (fDistance <= fFirstDistance)
        return pEntries[nStartIndex];
    if (fDistance >= fLastDistance)
        return pEntries[Wrap(nStartIndex + static_cast<int>(fLastDistance - fFirstDistance))];
    const int k = static_cast<int>(fDistance - fFirstDistance);
    const float f = (fDistance - fFirstDistance) - static_cast<float>(k);
    // At 2.25 units past the first distance this is 0.75 of entry 2 plus 0.25 of entry 3.
    return (1.0f - f) * pEntries[Wrap(nStartIndex + k)] + f * pEntries[Wrap(nStartIndex + k + 1)];
}
