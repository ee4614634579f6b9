// Stops the simulation's master timer while the user moves or sizes a tool
// window, and starts it again once the window has settled. Moves made by
// the program itself (Place) do not count.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

class CWindowDragPause : public QObject {
public:
    explicit CWindowDragPause(QWidget* pWindow);
    ~CWindowDragPause() override;

    void Place(const QPoint& position);
    bool IsPaused() const { return m_bPaused; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Resume();

    QWidget* m_pWindow;
    QTimer m_settle;
    bool m_bPaused = false;
    bool m_bPlacing = false;
};
