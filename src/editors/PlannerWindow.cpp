#include "editors/PlannerWindow.h"

#include "editors/EditorCommandMenu.h"
#include "editors/EditorStatusBar.h"
#include "editors/MissionPlanner.h"
#include "editors/PlannerMenus.h"
#include "platform/win/Windows.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kImageSize = 16;
constexpr int kStripImages = 25;
constexpr int kStripBitmap = 179;

// Win32 scroll requests, as the planner's scrolling table names them.
constexpr int kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5,
              kTop = 6, kBottom = 7;

QIcon StripImage(const QPixmap& strip, int nIndex)
{
    if (strip.isNull() || nIndex < 0 || nIndex >= kStripImages)
        return QIcon();
    return QIcon(strip.copy(nIndex * kImageSize, 0, kImageSize, kImageSize));
}

int ActionRequest(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return kLineUp;
    case QAbstractSlider::SliderSingleStepAdd: return kLineDown;
    case QAbstractSlider::SliderPageStepSub: return kPageUp;
    case QAbstractSlider::SliderPageStepAdd: return kPageDown;
    case QAbstractSlider::SliderToMinimum: return kTop;
    case QAbstractSlider::SliderToMaximum: return kBottom;
    case QAbstractSlider::SliderMove: return kThumbTrack;
    default: return -1;
    }
}

WPARAM ButtonFlags(Qt::MouseButtons buttons)
{
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    return flags;
}

} // namespace

CPlannerWindow::CPlannerWindow(CMissionPlanner* pPlanner) : QWidget(nullptr, Qt::Window), m_pPlanner(pPlanner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    BuildToolbar();
    for (int i = 0; i < 2; ++i) {
        m_pBars[i] = new QScrollBar(i ? Qt::Vertical : Qt::Horizontal, this);
        m_pBars[i]->hide();
        ConnectScrollBar(m_pBars[i], i == 1);
    }
    m_pCorner = new QWidget(this);
    m_pCorner->setAutoFillBackground(true);
    m_pCorner->hide();
    m_pStatusBar = new CEditorStatusBar(this, "Initial status window text");
}

void CPlannerWindow::BuildToolbar()
{
    m_pToolbar = new QToolBar(this);
    m_pToolbar->setIconSize(QSize(kImageSize, kImageSize));
    char path[1024];
    const QPixmap strip(QString::fromUtf8(platform::ResourceBitmapPath(kStripBitmap, path, sizeof path)));
    int count = 0;
    const planner::ToolbarButton* buttons = planner::ToolbarButtons(&count);
    for (int i = 0; i < count; ++i) {
        const int command = buttons[i].nCommand;
        if (!command) {
            m_pToolbar->addSeparator();
            continue;
        }
        const char* tip = planner::ToolTip(command);
        QAction* action = m_pToolbar->addAction(StripImage(strip, buttons[i].nImage), QString::number(command));
        action->setCheckable(true);
        action->setToolTip(tip ? QString::fromLatin1(tip) : QString());
        QObject::connect(action, &QAction::triggered, this, [this, command] {
            m_pPlanner->OnCommand(command, false);
        });
        m_actions.Add(command, action);
    }
}

void CPlannerWindow::ConnectScrollBar(QScrollBar* pBar, bool bVertical)
{
    QObject::connect(pBar, &QAbstractSlider::actionTriggered, this, [this, pBar, bVertical](int action) {
        const int request = ActionRequest(action);
        if (request >= 0)
            m_pPlanner->Scroll(bVertical, request, pBar->sliderPosition());
    });
    QObject::connect(pBar, &QAbstractSlider::sliderReleased, this, [this, pBar, bVertical] {
        m_pPlanner->Scroll(bVertical, kThumbPosition, pBar->sliderPosition());
    });
}

int CPlannerWindow::PlaceToolbar(int nWidth)
{
    m_pToolbar->show();
    const int height = m_pToolbar->heightForWidth(nWidth) > 0 ? m_pToolbar->heightForWidth(nWidth)
                                                               : m_pToolbar->sizeHint().height();
    m_pToolbar->setGeometry(0, 0, nWidth, height);
    return height;
}

void CPlannerWindow::HideChildren()
{
    m_pToolbar->hide();
    m_pStatusBar->hide();
    m_pBars[0]->hide();
    m_pBars[1]->hide();
    m_pCorner->hide();
}

void CPlannerWindow::SetCommandState(int nCommand, bool bEnabled, bool bChecked)
{
    m_actions.SetState(nCommand, bEnabled, bChecked);
}

bool CPlannerWindow::IsCommandEnabled(int nCommand) const { return m_actions.IsEnabled(nCommand); }

bool CPlannerWindow::IsCommandChecked(int nCommand) const { return m_actions.IsChecked(nCommand); }

int CPlannerWindow::PlaceStatusBar(int nWidth, int nHeight) { return m_pStatusBar->Place(nWidth, nHeight); }

void CPlannerWindow::SetStatusText(int nPart, const std::string& text) { m_pStatusBar->SetText(nPart, text); }

void CPlannerWindow::PlaceScrollBar(bool bVertical, bool bShown, const QRect& where, int nSize, int nPage,
                                    int nPosition)
{
    QScrollBar* bar = m_pBars[bVertical ? 1 : 0];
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

int CPlannerWindow::GetScrollPosition(bool bVertical) const { return m_pBars[bVertical ? 1 : 0]->value(); }

bool CPlannerWindow::IsScrollBarShown(bool bVertical) const { return !m_pBars[bVertical ? 1 : 0]->isHidden(); }

int CPlannerWindow::SetScrollPosition(bool bVertical, int nPosition)
{
    QScrollBar* bar = m_pBars[bVertical ? 1 : 0];
    const QSignalBlocker quiet(bar);
    bar->setValue(nPosition);
    return bar->value();
}

int CPlannerWindow::ScrollBarThickness()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int CPlannerWindow::TrackMenu(int nMenuId, int x, int y)
{
    static_assert(CMissionPlanner::kStateEnabled == editormenu::kEnabled &&
                  CMissionPlanner::kStateChecked == editormenu::kChecked);
    int count = 0;
    const planner::MenuItem* items = planner::MenuItems(nMenuId, &count);
    return editormenu::Track(this, items, count, [this](int command) { return m_pPlanner->GetCommandState(command); },
                             QPoint(x, y));
}

void CPlannerWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_pPlanner->Paint(&painter);
}

void CPlannerWindow::resizeEvent(QResizeEvent*) { m_pPlanner->Layout(width(), height()); }

void CPlannerWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        grabMouse();
        m_pPlanner->OnLButtonDown(at.x(), at.y());
    } else if (event->button() == Qt::RightButton) {
        m_pPlanner->OnRButtonDown(at.x(), at.y());
    }
}

void CPlannerWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        releaseMouse();
        m_pPlanner->OnLButtonUp();
    } else if (event->button() == Qt::RightButton) {
        m_pPlanner->OnRButtonUp();
    }
}

void CPlannerWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_pPlanner->OnMouseMove(ButtonFlags(event->buttons()), at.x(), at.y());
}

void CPlannerWindow::wheelEvent(QWheelEvent* event) { m_pPlanner->OnMouseWheel(event->angleDelta().y()); }

void CPlannerWindow::leaveEvent(QEvent*) { m_pPlanner->OnMouseLeave(); }

void CPlannerWindow::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    int count = 0;
    const planner::Accelerator* keys = planner::Accelerators(&count);
    for (int i = 0; i < count; ++i) {
        if (keys[i].nKey == event->key() && keys[i].bCtrl == ctrl) {
            m_pPlanner->OnCommand(keys[i].nCommand, true);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
