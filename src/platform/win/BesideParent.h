// Placing a dialog beside the window it belongs to rather than over it: for
// a dialog that edits what the user goes on clicking in that window.
#pragma once

#include "platform/win/WinTypes.h"

class QWidget;

namespace platform {

// Sizes the window to its contents and moves it to the remembered place;
// before it has one, beside the parent's frame with their bottom edges level
// (on its left where the screen's work area has room for the whole width,
// else on its right), and where neither side has room onto the parent's
// bottom-left corner as MoveToPlaceOrBottomLeftOf does. Called before the
// window shows.
void MoveToPlaceOrBesideOf(QWidget* pWindow, const POINT& place, const QWidget* pParent);

} // namespace platform
