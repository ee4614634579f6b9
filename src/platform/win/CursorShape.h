// The mouse cursor and the mouse capture.
//
// Offers: the system cursor shapes by id (the arrow, the four-way arrow, the
// hand); setting the cursor shape, where a null cursor hides it, and asking
// which one was set last; the mouse capture of a window; the top-level
// window of ours under a screen point. The cursor's position is the input
// service's (platform/input/Cursor.h).
// The shape goes to the window of ours that holds the capture, else to the
// one under the cursor.
// Does not offer: cursors from files or resources, the cursor's show count,
// clipping the cursor, moving it, or a capture that outlasts Qt's own grab
// while a button is held (the capture is remembered for the program only).
#pragma once

#include "platform/win/Windows.h"

struct HCURSOR__;
using HCURSOR = HCURSOR__*;

constexpr int IDC_ARROW = 32512;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_HAND = 32649;

// Only the system cursors: hInstance must be null; an unknown id gives null.
HCURSOR LoadCursor(HINSTANCE hInstance, int cursorId);
// Returns the cursor set before.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();

// Returns the window that held the capture before (null when none).
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Null when no window of ours is there.
HWND WindowFromPoint(POINT point);
