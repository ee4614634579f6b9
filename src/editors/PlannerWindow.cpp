#include "editors/PlannerWindow.h"

#include "editors/EditorStatusBar.h"
#include "editors/EditorToolbar.h"
#include "editors/MissionPlanner.h"
#include "editors/PlannerMenus.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kStripBitmap = 179;

} // namespace

// A tool window: the window system tells a window manager which window it
// belongs to (and so keeps it above its owner) only for such transient kinds,
// never for a plain top-level window. It has no close box: nothing would
// open it again.
CPlannerWindow::CPlannerWindow(CMissionPlanner* pPlanner)
    : CEditorWindowOf(pPlanner, nullptr,
                      Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint)
{
    int count = 0;
    const planner::ToolbarButton* buttons = planner::ToolbarButtons(&count);
    BuildToolbar({kStripBitmap, buttons, count, planner::ToolTip});
    BuildScrollBars();
    ScrollBar(false)->hide();
    ScrollBar(true)->hide();
    m_pCorner = new QWidget(this);
    m_pCorner->setAutoFillBackground(true);
    m_pCorner->hide();
    BuildStatusBar("Initial status window text");
}

void CPlannerWindow::closeEvent(QCloseEvent* event)
{
    // A window manager may draw a close box all the same, or close by its
    // own key: the planner stays. The program ends it by deleting it.
    event->ignore();
}

void CPlannerWindow::HideChildren()
{
    Toolbar()->hide();
    StatusBar()->hide();
    ScrollBar(false)->hide();
    ScrollBar(true)->hide();
    m_pCorner->hide();
}

void CPlannerWindow::PlaceScrollBar(bool bVertical, bool bShown, const QRect& where, int nSize, int nPage,
                                    int nPosition)
{
    QScrollBar* bar = ScrollBar(bVertical);
    const QSignalBlocker quiet(bar);
    bar->setPageStep(std::max(1, nPage));
    bar->setRange(0, std::max(0, nSize - nPage));
    bar->setValue(nPosition);
    bar->setGeometry(where);
    bar->setVisible(bShown);
}

void CPlannerWindow::PlaceCorner(bool bShown, const QRect& where)
{
    m_pCorner->setGeometry(where);
    m_pCorner->setVisible(bShown);
}

bool CPlannerWindow::IsScrollBarShown(bool bVertical) const { return !ScrollBar(bVertical)->isHidden(); }

int CPlannerWindow::SetScrollPosition(bool bVertical, int nPosition)
{
    QScrollBar* bar = ScrollBar(bVertical);
    const QSignalBlocker quiet(bar);
    bar->setValue(nPosition);
    return bar->value();
}

int CPlannerWindow::TrackMenu(int nMenuId, int x, int y)
{
    int count = 0;
    const planner::MenuItem* items = planner::MenuItems(nMenuId, &count);
    return TrackCommandMenu(items, count, x, y);
}

void CPlannerWindow::OnToolbarCommand(int nCommand) { m_pEditor->OnCommand(nCommand, false); }

void CPlannerWindow::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    int count = 0;
    const planner::Accelerator* keys = planner::Accelerators(&count);
    for (int i = 0; i < count; ++i) {
        if (keys[i].nKey == event->key() && keys[i].bCtrl == ctrl) {
            m_pEditor->OnCommand(keys[i].nCommand, true);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
