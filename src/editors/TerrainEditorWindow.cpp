/*
 * Turns Qt events into calls on the terrain editor and lets the editor set the scroll bars and
 * place the child widgets. Toolbar clicks and Ctrl shortcuts both end in the editor's OnCommand,
 * while Shift has its own path because its press and release both matter. The menu hands its
 * choice back to the caller instead. The timer is created with the window but ticks only after
 * StartTimer.
 */
#include "editors/TerrainEditorWindow.h"

#include "editors/TerrainEditor.h"
#include "editors/TerrainEditorMenus.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kTimerMilliseconds = 50;

} // namespace

CTerrainEditorWindow::CTerrainEditorWindow(CTerrainEditor* pEditor, QWidget* pParent)
    : CEditorWindowOf(pEditor, pParent)
{
    int count = 0;
    const planner::ToolbarButton* buttons = terraineditor::ToolbarButtons(&count);
    BuildToolbar({terraineditor::kToolbarStrip, buttons, count, terraineditor::ToolTip});
    BuildScrollBars();
    m_pCorner = new QPushButton(this);
    // A click on the corner button must not take the keyboard focus, since the shortcuts are
    // handled by this window's key events.
    m_pCorner->setFocusPolicy(Qt::NoFocus);
    BuildStatusBar("Terrain Editor");
    m_pTimer = new QTimer(this);
    QObject::connect(m_pTimer, &QTimer::timeout, this, [this] { m_pEditor->OnTimer(); });
}

void CTerrainEditorWindow::SetScrollBar(bool bVertical, int nMax, int nPage, int nPosition)
{
    QScrollBar* bar = ScrollBar(bVertical);
    // Changing the range or value would emit valueChanged while the editor is itself updating the
    // bar.
    const QSignalBlocker quiet(bar);
    m_nScrollMax[bVertical ? 1 : 0] = nMax;
    // A Win32 bar of range 0..max with a page stops at max - page + 1.
    bar->setPageStep(std::max(1, nPage));
    bar->setRange(0, std::max(0, nMax - nPage + 1));
    // The value comes after the range because Qt bounds it by the range in force at that moment.
    bar->setValue(nPosition);
}

void CTerrainEditorWindow::PlaceScrollBar(bool bVertical, const QRect& where) { ScrollBar(bVertical)->setGeometry(where); }

void CTerrainEditorWindow::PlaceCorner(const QRect& where) { m_pCorner->setGeometry(where); }

int CTerrainEditorWindow::GetScrollPage(bool bVertical) const { return ScrollBar(bVertical)->pageStep(); }

int CTerrainEditorWindow::TrackMenu(int x, int y)
{
    int count = 0;
    const planner::MenuItem* items = terraineditor::MenuItems(&count);
    return TrackCommandMenu(items, count, x, y);
}

void CTerrainEditorWindow::StartTimer() { m_pTimer->start(kTimerMilliseconds); }

void CTerrainEditorWindow::OnToolbarCommand(int nCommand) { m_pEditor->OnCommand(nCommand); }

void CTerrainEditorWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys in the editor never reach the planner's own table.
    event->accept();
    // Auto-repeat is skipped, so holding Shift down reports a single press.
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
        m_pEditor->OnShiftKey(true);
        return;
    }
    if (!(event->modifiers() & Qt::ControlModifier))
        return;
    int count = 0;
    const planner::Accelerator* keys = terraineditor::Accelerators(&count);
    for (int i = 0; i < count; ++i)
        if (keys[i].nKey == event->key()) {
            m_pEditor->OnCommand(keys[i].nCommand);
            return;
        }
}

void CTerrainEditorWindow::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat())
        m_pEditor->OnShiftKey(false);
}
