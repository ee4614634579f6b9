// The overlay map in a corner of the main view. So far only what the
// missions and the command menu ask of it: a refresh of its line of the
// current mission's route, which has nothing to rebuild until the overlay
// itself is drawn, and its shown flag.
#pragma once

class CMapOverlay {
public:
    static void RefreshMissionSpline();
    static bool IsShown() { return s_bShown; }
    // Returns the previous flag.
    static bool SetShown(bool bShown)
    {
        const bool previous = s_bShown;
        s_bShown = bShown;
        return previous;
    }

private:
    static bool s_bShown;
};
