/*
 * Draws the current task's events as a stepped line and lets the mouse edit them. The events live
 * in a linked list in the autonomy profile; the graph holds only a pointer to the one being
 * dragged, which Forget drops. A press looks for a label, a step or the line and starts a drag,
 * moves write the position and level into the event, and the release ends the drag. An event made
 * by the press has its options opened on release. Painting sorts the list by position.
 */
#include "aircraft/AdaptiveGraph.h"

#include "aircraft/AutonomyEvent.h"
#include "aircraft/AutonomyProfile.h"
#include "aircraft/EventOptionsDialog.h"
#include "platform/win/PictureFile.h"
#include "platform/win/Windows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kBackgroundId = 525;

// Returns 0 when the current step is no task. Callers test for that first, because the list index
// is the task less one.
int CurrentTask()
{
    const int nStep = GetAutonomyProfile().nStep;
    return nStep >= kStepCoverage && nStep <= kStepRoutes ? nStep : 0;
}

// The right and bottom edges lie outside: a label from 10 to 50 holds x 10 to 49.
bool Contains(const RECT& rc, const QPoint& at)
{
    return at.x() >= rc.left && at.x() < rc.right && at.y() >= rc.top && at.y() < rc.bottom;
}

} // namespace

CAdaptiveGraph::CAdaptiveGraph(QWidget* pParent) : QWidget(pParent)
{
    setObjectName("Adaptive Graph Window");
    setMinimumSize(360, 200);
    // Without tracking, Qt reports moves only while a button is down, and the level would not
    // follow a hovering mouse.
    setMouseTracking(true);
    char path[MAX_PATH];
    if (*platform::ResourceBitmapPath(kBackgroundId, path, MAX_PATH))
        m_background = platform::ReadPictureFile(path);
}

// Gives the address of the list's head, so that sorting and adding can replace the first event.
AUTONOMYEVENT** CAdaptiveGraph::TaskEvents() const
{
    const int nTask = CurrentTask();
    return nTask ? &GetAutonomyProfile().pEvents[nTask - 1] : nullptr;
}

int CAdaptiveGraph::BaseLevel() const
{
    const int nTask = CurrentTask();
    return nTask ? GetTaskLevel(nTask) : 0;
}

// Positions are shares of the width, so events keep their place when the graph is resized: 0.25 of
// 400 pixels is x 100.
int CAdaptiveGraph::XOf(const AUTONOMYEVENT* pEvent) const { return int(float(width()) * pEvent->fPosition); }

void CAdaptiveGraph::Forget(const AUTONOMYEVENT* pEvent)
{
    if (m_pDragged == pEvent)
        m_pDragged = nullptr;
}

void CAdaptiveGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), QColor(0xC0, 0xE0, 0xC0));
    else
        painter.drawImage(rect(), m_background);
    AUTONOMYEVENT** ppEvents = TaskEvents();
    if (!ppEvents)
        return;
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    painter.setFont(font);
    const QPen line(Qt::black, 2);
    const int nBase = BaseLevel(), nHeight = height();
    if (!*ppEvents) {
        painter.setPen(line);
        painter.drawLine(0, GraphLevelY(nBase, nHeight), width(), GraphLevelY(nBase, nHeight));
        return;
    }
    *ppEvents = SortEventsByPosition(*ppEvents);
    // Once to place the labels, once more to lay them over the line.
    int nLevel = nBase;
    for (AUTONOMYEVENT* p = *ppEvents; p; p = p->pNext)
        p->Draw(&painter, rect(), &nLevel);
    QPainterPath path(QPointF(0, GraphLevelY(nBase, nHeight)));
    // Draw was given nLevel by address, so each walk over the list starts again from the base
    // level.
    nLevel = nBase;
    for (const AUTONOMYEVENT* p = *ppEvents; p; p = p->pNext) {
        // Along the level before the event, then straight to its own: from level 3, an event of
        // level 7 at x 100 draws level 3 up to x 100 and then rises to 7.
        path.lineTo(XOf(p), GraphLevelY(nLevel, nHeight));
        path.lineTo(XOf(p), GraphLevelY(p->nLevel, nHeight));
        nLevel = p->nLevel;
    }
    path.lineTo(width(), GraphLevelY(nLevel, nHeight));
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    nLevel = nBase;
    for (AUTONOMYEVENT* p = *ppEvents; p; p = p->pNext)
        p->Draw(&painter, rect(), &nLevel);
}

void CAdaptiveGraph::mousePressEvent(QMouseEvent* pEvent)
{
    AUTONOMYEVENT** ppEvents = TaskEvents();
    if (!ppEvents)
        return;
    const QPoint at = pEvent->position().toPoint();
    if (pEvent->button() == Qt::RightButton) {
        if (m_pDragged)
            return;
        for (AUTONOMYEVENT* p = *ppEvents; p; p = p->pNext) {
            if (Contains(p->rcLabel, at)) {
                OpenEventOptionsDialog(p, this);
                return;
            }
        }
        return;
    }
    // The order decides who gets the press: near an existing event it moves that event, and only a
    // press clear of labels and steps can add one. The three methods use TaskEvents() unchecked,
    // relying on the test above.
    if (pEvent->button() == Qt::LeftButton && !PressOnLabel(at) && !PressOnStep(at))
        PressOnLine(at);
}

bool CAdaptiveGraph::PressOnLabel(const QPoint& at)
{
    for (AUTONOMYEVENT* p = *TaskEvents(); p; p = p->pNext) {
        if (Contains(p->rcLabel, at)) {
            // An event that does not change the level may be moved up and
            // down as well: its label lies in its own level's band.
            StartDrag(p, true, GraphLevelAt(p->ptAnchor.y, height()) == p->nLevel);
            return true;
        }
    }
    return false;
}

bool CAdaptiveGraph::PressOnStep(const QPoint& at)
{
    for (AUTONOMYEVENT* p = *TaskEvents(); p; p = p->pNext) {
        const int yStep = GraphLevelY(p->nLevel, height());
        // The step runs from the anchor's y to the event's own level, widened by the reach:
        // between y 60 and 120, presses from 50 to 130 count.
        const int yTop = std::min(p->ptAnchor.y, yStep) - kReach, yBottom = std::max(p->ptAnchor.y, yStep) + kReach;
        if (std::abs(at.x() - XOf(p)) <= kReach && at.y() >= yTop && at.y() <= yBottom) {
            StartDrag(p, false, true);
            // The event takes the pressed level at once, without waiting for a move.
            p->nLevel = GraphLevelAt(at.y(), height());
            return true;
        }
    }
    return false;
}

bool CAdaptiveGraph::PressOnLine(const QPoint& at)
{
    AUTONOMYEVENT** ppEvents = TaskEvents();
    int xFrom = 0, nLevel = BaseLevel();
    const AUTONOMYEVENT* pLast = nullptr;
    for (const AUTONOMYEVENT* p = *ppEvents; p; p = p->pNext) {
        // This stretch of line runs from the previous event's x to this one's label, at the height
        // of its anchor.
        if (at.x() >= xFrom && at.x() <= p->rcLabel.left && std::abs(at.y() - p->ptAnchor.y) <= kReach) {
            AddEventAt(at);
            return true;
        }
        xFrom = XOf(p);
        nLevel = p->nLevel;
        pLast = p;
    }
    // The last stretch starts right of the last label, or at 0 on the base level when there are no
    // events.
    const int xLastFrom = pLast ? pLast->rcLabel.right : 0;
    if (at.x() >= xLastFrom && at.x() <= width() && std::abs(at.y() - GraphLevelY(nLevel, height())) <= kReach) {
        AddEventAt(at);
        return true;
    }
    return false;
}

void CAdaptiveGraph::AddEventAt(const QPoint& at)
{
    AUTONOMYEVENT** ppEvents = TaskEvents();
    auto* pEvent = new AUTONOMYEVENT;
    pEvent->fPosition = float(at.x()) / float(std::max(width(), 1));
    pEvent->nLevel = GraphLevelAt(at.y(), height());
    // The new event goes in at the head whatever its position; the repaint that StartDrag asks for
    // sorts it into place.
    pEvent->pNext = *ppEvents;
    *ppEvents = pEvent;
    StartDrag(pEvent, true, true);
    // Set after StartDrag, which clears the flag.
    m_bDraggedIsNew = true;
}

void CAdaptiveGraph::StartDrag(AUTONOMYEVENT* pEvent, bool bHorizontal, bool bVertical)
{
    m_pDragged = pEvent;
    m_bDragHorizontal = bHorizontal;
    m_bDragVertical = bVertical;
    m_bDraggedIsNew = false;
    // Keeps moves and the release coming here when the mouse leaves the graph.
    grabMouse();
    update();
}

void CAdaptiveGraph::mouseMoveEvent(QMouseEvent* pEvent)
{
    // A grabbed mouse can report places outside the graph. At a width of 400, x 450 becomes 399.
    const QPoint at(std::clamp(pEvent->position().toPoint().x(), 0, std::max(width() - 1, 0)),
                    std::clamp(pEvent->position().toPoint().y(), 0, std::max(height() - 1, 0)));
    const int nLevel = GraphLevelAt(at.y(), height());
    if (m_levelShown && CurrentTask())
        m_levelShown(CurrentTask(), nLevel);
    if (!m_pDragged)
        return;
    if (m_bDragHorizontal)
        m_pDragged->fPosition = float(at.x()) / float(std::max(width(), 1));
    if (m_bDragVertical)
        m_pDragged->nLevel = nLevel;
    update();
}

void CAdaptiveGraph::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || !m_pDragged)
        return;
    // The drag is closed and the mouse let go before the dialog opens, so a move cannot go on
    // dragging the event behind it.
    AUTONOMYEVENT* pReleased = m_pDragged;
    const bool bNew = m_bDraggedIsNew;
    m_pDragged = nullptr;
    m_bDraggedIsNew = false;
    releaseMouse();
    update();
    if (bNew)
        OpenEventOptionsDialog(pReleased, this);
}
