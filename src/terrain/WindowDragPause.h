// Stops the simulation's master timer while the user moves or sizes a tool
// window, and starts it again once the window has settled or the user has
// let go of it. The place the program gives the window before it shows does
// not count.
#pragma once

#include "app/windows/UserMovePause.h"

#include <QObject>

class QWidget;

class CWindowDragPause : public QObject {
public:
    explicit CWindowDragPause(QWidget* pWindow);

    bool IsPaused() const { return m_pause.IsPaused(); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QWidget* m_pWindow;
    CUserMovePause m_pause;
    bool m_bShown = false;
};
