// The laser range-finder trainer. First version: its three sounds, made
// before the program's entry runs as the trainer expects, and what the
// views ask of it: whether the instrument is raised (never, so far) and its
// overlay, which has nothing to draw yet. The instrument itself comes with
// the observer's work.
#pragma once

class CSound;

class CRangeFinder {
public:
    static CSound* GetChargingSound();
    static CSound* GetClickSound();
    static CSound* GetSnapSound();

    // The raised instrument, or null.
    static CRangeFinder* GetRangeFinder() { return s_pRangeFinder; }
    // Drawn over the main camera's picture while the instrument is raised.
    static void RenderOverlay() {}

private:
    static CRangeFinder* s_pRangeFinder;
};
