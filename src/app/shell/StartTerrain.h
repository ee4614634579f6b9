// The scenario's terrain, opened when its scene starts: a ".tlp" layer
// profile or a ".sem" elevation file. Without it there is no scene, so a
// terrain that cannot be opened ends the start: one box with the program's
// words, the file and the reason, and a clean end with status 1.
#pragma once

#include "platform/win/WinTypes.h"

// False when the start was refused (the process has ended, unless a test
// put a recorder in place of the end).
bool OpenStartTerrain(HWND hWnd, const char* pszCaption, const char* pszName);
