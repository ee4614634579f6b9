// The adaptive task's schedule drawn as a level line over ten bands (level
// 10 at the top): each event is a labelled step of the line. A click on the
// line adds an event, a label or a step drags, a right click on a label
// opens the event's options.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

struct AUTONOMYEVENT;

class CAdaptiveGraph : public QWidget {
public:
    explicit CAdaptiveGraph(QWidget* pParent);

    // Told the task and the level under the mouse as it moves.
    void SetLevelShown(std::function<void(int nTask, int nLevel)> show) { m_levelShown = std::move(show); }
    // Forgets a drag of the event (it is being deleted).
    void Forget(const AUTONOMYEVENT* pEvent);

    // How near, in pixels, a click must be to a step or to the line.
    static constexpr int kReach = 10;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    // The current task's list and its level before any event; null and 0
    // when the current step is no task.
    AUTONOMYEVENT** TaskEvents() const;
    int BaseLevel() const;
    int XOf(const AUTONOMYEVENT* pEvent) const;

    bool PressOnLabel(const QPoint& at);
    bool PressOnStep(const QPoint& at);
    bool PressOnLine(const QPoint& at);
    void AddEventAt(const QPoint& at);
    void StartDrag(AUTONOMYEVENT* pEvent, bool bHorizontal, bool bVertical);

    QImage m_background;
    std::function<void(int, int)> m_levelShown;
    AUTONOMYEVENT* m_pDragged = nullptr;
    bool m_bDragHorizontal = false;
    bool m_bDragVertical = false;
    bool m_bDraggedIsNew = false;
};
