// Windows as the program opens them on a desktop with a window manager.
//
// Offers: every framed top-level window the program shows (a dialog, a tool
// window) opens at least as wide as the window manager needs for its whole
// title beside the title bar's buttons, and, laid out, at least as large as
// its layout asks, so no control starts squeezed; and a window shown to be
// worked in (not marked to show without activating, not modal, not a window
// of a registered class) becomes the active window, so that the keys go where
// the desktop shows the focus. Sizes the program sets in the same turn of the
// event loop as the showing are held to the same bounds.
// Does not offer: limits on sizes the user chooses later; frameless windows,
// pop-ups and windows of registered classes keep the sizes they are given.
#pragma once

class QWidget;

namespace platform {

// The width at which a window manager shows the window's whole title: the
// title in a bold face and room for the icon and buttons of the title bar.
int TitleFitWidth(const QWidget* pWindow);

// Sizes a window about to be shown as its showing will (its contents' size
// when never sized, its title whole, its layout's wish), so that it can be
// placed by the size it opens at.
void FitForOpening(QWidget* pWindow);

// Watches the application's windows as they open; once, after the
// application exists.
void WatchOpeningWindows();

} // namespace platform
