// The laser range-finder trainer. First version: its three sounds, made
// before the program's entry runs as the trainer expects; the trainer
// itself comes with the views' work.
#pragma once

class CSound;

class CRangeFinder {
public:
    static CSound* GetChargingSound();
    static CSound* GetClickSound();
    static CSound* GetSnapSound();
};
