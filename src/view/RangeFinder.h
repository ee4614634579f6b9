// The laser range-finder trainer. First version: its three sounds, made
// before the program's entry runs as the trainer expects; the trainer
// itself comes with the views' work, so there is never one up yet.
#pragma once

class CSound;

class CRangeFinder {
public:
    static CSound* GetChargingSound();
    static CSound* GetClickSound();
    static CSound* GetSnapSound();
    // The trainer while it is up, else null.
    static CRangeFinder* GetRangeFinder() { return nullptr; }
};
