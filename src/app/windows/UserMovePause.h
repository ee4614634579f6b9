// Holds the simulation still while the user drags or sizes a window: the
// master timer stops at the first move and starts again once the window has
// stood still for a quarter of a second (the window system tells of each
// step of a drag, not of its end).
#pragma once

#include <QTimer>

class CUserMovePause {
public:
    static constexpr int kSettleMilliseconds = 250;

    CUserMovePause();
    // Restarts the timer of a pause in progress.
    ~CUserMovePause();

    void OnUserMove();
    bool IsPaused() const { return m_bPaused; }

private:
    void End();

    QTimer m_settle;
    bool m_bPaused = false;
};
