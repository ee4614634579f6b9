// The windows a window owns go before it does.
//
// A dialog or tool window is a top-level Qt widget whose parent is the
// window it was opened from, its owner: it stays above the owner and goes
// with it, since Qt deletes a widget's children with it. The program's
// dialog objects hold their windows by pointer, though, and learn of their
// end only through their own close paths. So whenever an owner ends (the
// main window's close path, a window destroyed, the planner's window deleted),
// each window it owns is first closed through its own close, the windows
// those own before them: its dialog lets go of it there. A window its dialog
// keeps after that (one that refused to close, or one kept hidden to be
// shown again) is let go of by the owner instead, so that nothing deletes it
// under its dialog; it stays usable, owned by none.
//
// Offers: closing the windows a window owns, at any depth, before it goes
// (DestroyWindow does it); a window without a parent can be given an owner
// to go with.
// Does not offer: pop-up menus and tool tips, which no dialog object holds;
// a widget deleted otherwise (the planner's window) has its owned windows
// closed by whoever ends it.
#pragma once

class QWidget;

namespace platform {

// Before pOwner is deleted (or, for a window whose owner goes, before that).
void CloseOwnedWindows(QWidget* pOwner);

// A window without a parent that belongs to pOwner all the same (one that
// must stay enabled while its owner is disabled): it is closed with the
// windows pOwner owns.
void SetOwner(QWidget* pWindow, QWidget* pOwner);

} // namespace platform
