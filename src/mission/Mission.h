// Missions: typed routes of waypoints.
//
// First version: what closing the program and the photo shot ask of all
// missions: closing them with their save prompts, deleting them by type,
// and the flag that shows their tubes. No mission is loaded yet, so there is
// never one to ask about.
#pragma once

#include "platform/win/WinTypes.h"

class CMission {
public:
    // IDCANCEL (2) when the user cancelled a save prompt, else IDYES (6).
    static int CloseAll(HWND hOwner);
    // A type mask; -1 takes every type.
    static void DeleteAll(int nTypeMask);
    static bool GetShowMissions() { return s_bShowMissions; }
    // Returns the previous flag.
    static bool SetShowMissions(bool bShow);

private:
    static bool s_bShowMissions;
};
