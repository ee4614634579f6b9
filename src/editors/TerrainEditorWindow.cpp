#include "editors/TerrainEditorWindow.h"

#include "editors/EditorCommandMenu.h"
#include "editors/EditorStatusBar.h"
#include "editors/TerrainEditor.h"
#include "editors/TerrainEditorMenus.h"
#include "platform/win/Windows.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kImageSize = 16;
constexpr int kTimerMilliseconds = 50;
// Mouse flags: Alt held, as the editor's stamp arming reads it.
constexpr WPARAM kAltFlag = 0x20;

// The Win32 scroll requests the editor's scrolling understands.
int ActionToRequest(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return 0;
    case QAbstractSlider::SliderSingleStepAdd: return 1;
    case QAbstractSlider::SliderPageStepSub: return 2;
    case QAbstractSlider::SliderPageStepAdd: return 3;
    case QAbstractSlider::SliderMove: return 5;
    case QAbstractSlider::SliderToMinimum: return 6;
    case QAbstractSlider::SliderToMaximum: return 7;
    default: return -1;
    }
}

WPARAM MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        flags |= kAltFlag;
    return flags;
}

} // namespace

CTerrainEditorWindow::CTerrainEditorWindow(CTerrainEditor* pEditor, QWidget* pParent)
    : QWidget(pParent), m_pEditor(pEditor)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    BuildToolbar();
    for (int i = 0; i < 2; ++i) {
        m_pBars[i] = new QScrollBar(i ? Qt::Vertical : Qt::Horizontal, this);
        ConnectScrollBar(m_pBars[i], i == 1);
    }
    m_pCorner = new QPushButton(this);
    m_pCorner->setFocusPolicy(Qt::NoFocus);
    m_pStatusBar = new CEditorStatusBar(this, "Terrain Editor");
    m_pTimer = new QTimer(this);
    QObject::connect(m_pTimer, &QTimer::timeout, this, [this] { m_pEditor->OnTimer(); });
}

void CTerrainEditorWindow::BuildToolbar()
{
    m_pToolbar = new QToolBar(this);
    m_pToolbar->setIconSize(QSize(kImageSize, kImageSize));
    // The editor lies over the planner's window: its bar hides the planner's.
    m_pToolbar->setAutoFillBackground(true);
    char path[1024];
    const QPixmap strip(QString::fromUtf8(platform::ResourceBitmapPath(terraineditor::kToolbarStrip, path, sizeof path)));
    int count = 0;
    const planner::ToolbarButton* buttons = terraineditor::ToolbarButtons(&count);
    for (int i = 0; i < count; ++i) {
        const int command = buttons[i].nCommand;
        if (!command) {
            m_pToolbar->addSeparator();
            continue;
        }
        QIcon icon;
        if (!strip.isNull())
            icon = QIcon(strip.copy(buttons[i].nImage * kImageSize, 0, kImageSize, kImageSize));
        // The tip names the button where its picture is missing or the bar
        // overflows into its menu.
        const QString tip = QString::fromLatin1(terraineditor::ToolTip(command));
        QAction* action = m_pToolbar->addAction(icon, tip);
        action->setCheckable(true);
        action->setToolTip(tip);
        QObject::connect(action, &QAction::triggered, this, [this, command] { m_pEditor->OnCommand(command); });
        m_actions.Add(command, action);
    }
}

void CTerrainEditorWindow::ConnectScrollBar(QScrollBar* pBar, bool bVertical)
{
    QObject::connect(pBar, &QAbstractSlider::actionTriggered, this, [this, pBar, bVertical](int action) {
        const int request = ActionToRequest(action);
        if (request >= 0)
            m_pEditor->Scroll(bVertical, request, pBar->sliderPosition());
    });
}

int CTerrainEditorWindow::PlaceToolbar(int nWidth)
{
    const int height = m_pToolbar->heightForWidth(nWidth) > 0 ? m_pToolbar->heightForWidth(nWidth)
                                                               : m_pToolbar->sizeHint().height();
    m_pToolbar->setGeometry(0, 0, nWidth, height);
    return height;
}

void CTerrainEditorWindow::SetCommandState(int nCommand, bool bEnabled, bool bChecked)
{
    m_actions.SetState(nCommand, bEnabled, bChecked);
}

bool CTerrainEditorWindow::IsCommandEnabled(int nCommand) const { return m_actions.IsEnabled(nCommand); }

bool CTerrainEditorWindow::IsCommandChecked(int nCommand) const { return m_actions.IsChecked(nCommand); }

int CTerrainEditorWindow::PlaceStatusBar(int nWidth, int nHeight) { return m_pStatusBar->Place(nWidth, nHeight); }

void CTerrainEditorWindow::SetStatusText(int nPart, const std::string& text) { m_pStatusBar->SetText(nPart, text); }

std::string CTerrainEditorWindow::GetStatusText(int nPart) const { return m_pStatusBar->GetText(nPart); }

void CTerrainEditorWindow::SetScrollBar(bool bVertical, int nMax, int nPage, int nPosition)
{
    QScrollBar* bar = m_pBars[bVertical ? 1 : 0];
    const QSignalBlocker quiet(bar);
    m_nScrollMax[bVertical ? 1 : 0] = nMax;
    // A Win32 bar of range 0..max with a page stops at max - page + 1.
    bar->setPageStep(std::max(1, nPage));
    bar->setRange(0, std::max(0, nMax - nPage + 1));
    bar->setValue(nPosition);
}

void CTerrainEditorWindow::PlaceScrollBar(bool bVertical, const QRect& where)
{
    m_pBars[bVertical ? 1 : 0]->setGeometry(where);
}

void CTerrainEditorWindow::PlaceCorner(const QRect& where) { m_pCorner->setGeometry(where); }

int CTerrainEditorWindow::GetScrollPosition(bool bVertical) const { return m_pBars[bVertical ? 1 : 0]->value(); }

int CTerrainEditorWindow::GetScrollPage(bool bVertical) const { return m_pBars[bVertical ? 1 : 0]->pageStep(); }

int CTerrainEditorWindow::ScrollBarThickness()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int CTerrainEditorWindow::TrackMenu(int x, int y)
{
    static_assert(CTerrainEditor::kStateEnabled == editormenu::kEnabled &&
                  CTerrainEditor::kStateChecked == editormenu::kChecked);
    int count = 0;
    const planner::MenuItem* items = terraineditor::MenuItems(&count);
    return editormenu::Track(this, items, count, [this](int command) { return m_pEditor->GetCommandState(command); },
                             QPoint(x, y));
}

void CTerrainEditorWindow::StartTimer() { m_pTimer->start(kTimerMilliseconds); }

void CTerrainEditorWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_pEditor->Paint(&painter);
}

void CTerrainEditorWindow::resizeEvent(QResizeEvent*) { m_pEditor->Layout(width(), height()); }

void CTerrainEditorWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const WPARAM flags = MouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) {
        grabMouse();
        m_pEditor->OnLButtonDown(flags, at.x(), at.y());
    } else if (event->button() == Qt::RightButton) {
        m_pEditor->OnRButtonDown(at.x(), at.y());
    } else if (event->button() == Qt::MiddleButton) {
        m_pEditor->OnMButtonDown(at.x(), at.y());
    }
}

void CTerrainEditorWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        releaseMouse();
        m_pEditor->OnLButtonUp();
    } else if (event->button() == Qt::MiddleButton) {
        m_pEditor->OnMButtonUp();
    }
}

void CTerrainEditorWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_pEditor->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), at.x(), at.y());
}

void CTerrainEditorWindow::wheelEvent(QWheelEvent* event) { m_pEditor->OnMouseWheel(event->angleDelta().y()); }

void CTerrainEditorWindow::leaveEvent(QEvent*) { m_pEditor->OnMouseLeave(); }

void CTerrainEditorWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys in the editor never reach the planner's own table.
    event->accept();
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
