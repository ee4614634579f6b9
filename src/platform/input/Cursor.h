// The mouse cursor's position on the screen (part of the input service; see
// Input.h). Without a window system (the unit tests) the cursor is one of
// ours that stays where it was last put.
#pragma once

#include "platform/win/WinTypes.h"

// Screen coordinates.
BOOL GetCursorPos(POINT* pPoint);
BOOL SetCursorPos(int x, int y);
