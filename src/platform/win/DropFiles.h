// Files dropped onto a window from the desktop.
//
// Offers: a window's consent to dropped files; the drop record that comes
// with WM_DROPFILES (wParam), asked for its number of files and their
// paths, and released by the receiver; making a drop record for tests.
// Does not offer: the drop point, dragging out of the program, data other
// than local files.
#pragma once

#include "platform/win/WindowMessages.h"

#include <string>
#include <vector>

struct HDROP__;
using HDROP = HDROP__*;

void DragAcceptFiles(HWND hWnd, BOOL bAccept);
// With index 0xFFFFFFFF the number of files; with a null buffer the length
// of the path (without its NUL); else the characters copied.
UINT DragQueryFile(HDROP hDrop, UINT nIndex, char* pszFile, UINT nSize);
void DragFinish(HDROP hDrop);

namespace platform {

bool AcceptsDroppedFiles(HWND hWnd);
// A drop record of these paths, as the desktop hands one over.
HDROP CreateDrop(const std::vector<std::string>& paths);
// Drop records made and not yet finished (tests check the release).
int OpenDropCount();

} // namespace platform
