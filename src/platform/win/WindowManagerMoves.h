// Drags that the window manager makes for the user.
//
// Offers: telling a top-level window of ours, by a WindowManagerMove event,
// and the program, by the listener, when the user presses its title bar or
// frame or the window manager begins to move or size it, and when the user
// lets go. On X11 a window manager moves the frame it put round the window,
// not the window itself: the window hears nothing until the drag ends,
// however long it takes. A press on the frame outside the window, or the
// frame's own moves, made while a pointer button is held that none of our
// windows was pressed with, are the window manager's drag; letting go of
// every button ends it.
// Does not offer: drags made with the keyboard, or on other platforms (there
// the window's own moves are all there is).
#pragma once

#include <QEvent>

#include <functional>

namespace platform {

class WindowManagerMove : public QEvent {
public:
    static QEvent::Type Type();
    explicit WindowManagerMove(bool begins) : QEvent(Type()), m_bBegins(begins) {}
    // The drag begins; otherwise the user has let go.
    bool Begins() const { return m_bBegins; }

private:
    bool m_bBegins;
};

// Called with true as any of our windows' drags begins and with false as it
// ends, once each per drag: the program holds still meanwhile, as it would
// inside a move loop of its own.
void ListenToWindowManagerDrags(std::function<void(bool begins)> listener);

// Starts watching for the window manager's drags; once, after the Qt
// application is made, before its windows show. Nothing on platforms other
// than X11.
void WatchWindowManagerMoves();

} // namespace platform
