// The altitude profile an aircraft flies: a ring of heights, one per grid
// unit of the virtual leader's route distance, reaching ahead of the flight
// and dropping what lies behind it. Each new height is bounded in slope
// against its neighbour, and a rise ahead lifts the heights before it, so
// the aircraft starts to climb early enough for a cliff.
//
// A flight fills in the first four fields and hands the record to each of
// its aircraft; each aircraft copies them and owns entries of its own.
#pragma once

struct ALTITUDEBUFFER {
    ALTITUDEBUFFER() = default;
    ~ALTITUDEBUFFER();
    ALTITUDEBUFFER(const ALTITUDEBUFFER&) = delete;
    ALTITUDEBUFFER& operator=(const ALTITUDEBUFFER&) = delete;

    // Takes the other record's window and allocates zeroed entries of its own.
    void CopyWindow(const ALTITUDEBUFFER& other);
    // Stores the height for route distance fDistance, one grid unit past the
    // last; fSlope bounds the climb and descent per grid unit. False, and
    // nothing changed, without entries or for a distance before the window.
    bool Store(float fDistance, float fHeight, float fSlope);
    // The height at a route distance, blended between neighbours; the oldest
    // before the window, the newest past it, 0 without entries.
    float Read(float fDistance) const;
    float Entry(int k) const { return pEntries[Wrap(k)]; }

    int nEntryCount = 0;
    int nStartIndex = 0;
    float fFirstDistance = 0;
    float fLastDistance = 0;
    float* pEntries = nullptr;

private:
    int Wrap(int k) const { return ((k % nEntryCount) + nEntryCount) % nEntryCount; }
};
