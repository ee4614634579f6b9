// Holds the simulation still while the user drags or sizes a window: the
// master timer stops at the first move and starts again once the window has
// stood still for a quarter of a second, or, when the window manager drags
// it, once the user lets go.
#pragma once

#include "platform/win/SizeMoveBracket.h"

class QWidget;

class CUserMovePause {
public:
    explicit CUserMovePause(QWidget* pWindow);
    // Restarts the timer of a pause in progress.
    ~CUserMovePause();

    void OnUserMove() { m_drag.NoteStep(); }
    bool IsPaused() const { return m_drag.IsOpen(); }

private:
    platform::SizeMoveBracket m_drag;
};

// Holds the simulation while the user holds any of the program's windows by
// its title bar or frame, as the window's own move loop would; once, at the
// program's start.
void HoldTheSimulationWhileWindowsAreHeld();
