// The overlay map in a corner of the main view. So far only what the
// missions ask of it: a refresh of its line of the current mission's route,
// which has nothing to rebuild until the overlay itself is drawn.
#pragma once

class CMapOverlay {
public:
    static void RefreshMissionSpline();
};
