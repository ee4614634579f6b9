// Keeps a top-level window above the window that owns it, as an owned window
// stays above its owner. The window system learns which window is the owner
// from a hint that a window manager reads when it takes the owned window on;
// an owner that the manager has not taken on yet makes it drop the hint for
// good, so show the window only after its owner. The hint is also stated
// again whenever the owner becomes active, by which time the manager knows
// it. Raised over its owner, activated itself or clicked (also while it
// has the keyboard) or shown again after it was hidden, the window stays
// under the owner's own windows (console, tool windows, dialogs). Inside the platform layer only; without an X display it
// only sets Qt's transient parent.
#pragma once

class QWidget;

namespace platform {

// The window keeps no Qt parent (its life is its own); the helper lives as
// long as the window.
void KeepAboveOwner(QWidget* pWindow, QWidget* pOwner);

} // namespace platform
