#include "app/log/ConsoleWidget.h"

#include "app/log/ConsoleEdit.h"
#include "app/log/Log.h"
#include "app/log/LogTextView.h"
#include "app/log/LogWindow.h"
#include "app/services/Timer.h"
#include "platform/win/ShownText.h"

#include <QFont>
#include <QMoveEvent>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr const char* kCaption = "Brelmora console";
// Margins and sizes of the children, in pixels.
constexpr int kMargin = 7;
constexpr int kListBottomGap = 64;
constexpr int kEditTopGap = 57;
constexpr int kEditBottomGap = 37;
constexpr int kButtonTopGap = 30;
constexpr int kButtonRight = 96;

QFont ConsoleFont()
{
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    // A 15-pixel line holds a 12-pixel em with its leading.
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QRect FromEdges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

} // namespace

CConsoleWidget::CConsoleWidget(QWidget* owner, const RECT& rect) : QWidget(owner, Qt::Tool), m_movePause(this)
{
    setObjectName("LogWindow");
    setWindowTitle(platform::ShownText(kCaption));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ConsoleFont());
    m_pTextView = new CLogTextView(this);
    m_pEdit = new CConsoleEdit(this);
    m_pSaveButton = new QPushButton("Save...", this);
    m_pClearButton = new QPushButton("Clear", this);
    connect(m_pSaveButton, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_pClearButton, &QPushButton::clicked, this, [] { CLogWindow::ClearFromConsole(); });
    setGeometry(FromEdges(rect.left, rect.top, rect.right, rect.bottom));
    // Opened to read the log while the user drives on, the console keeps
    // the keyboard in its own window, not in its command line: keys it
    // does not use reach the view, Escape closes it, and a click on the
    // line is what starts typing a command.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
    show();
    m_bPlaced = true;
}

CConsoleWidget::~CConsoleWidget()
{
    QRect area = geometry();
    CLogWindow::OnWindowDestroyed(
        RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
}

void CConsoleWidget::Refresh(bool bHasLines)
{
    m_pTextView->update();
    m_pSaveButton->setEnabled(bHasLines);
    m_pClearButton->setEnabled(bHasLines);
}

void CConsoleWidget::resizeEvent(QResizeEvent* event)
{
    int w = event->size().width(), h = event->size().height();
    if (m_bPlaced && isVisible() && event->oldSize().isValid() && event->oldSize() != event->size())
        m_movePause.OnUserMove();
    if (w <= 0 || h <= 0)
        return;
    m_pTextView->setGeometry(FromEdges(kMargin, kMargin, w - kMargin, h - kListBottomGap));
    // Never lower than its text needs: the gap below it gives way.
    const int editHeight = std::max(kEditTopGap - kEditBottomGap, m_pEdit->sizeHint().height());
    m_pEdit->setGeometry(kMargin, h - kEditTopGap, w - 2 * kMargin, editHeight);
    m_pSaveButton->setGeometry(FromEdges(kMargin, h - kButtonTopGap, kButtonRight, h - kMargin));
    m_pClearButton->setGeometry(FromEdges(w - kButtonRight, h - kButtonTopGap, w - kMargin, h - kMargin));
}

void CConsoleWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_bPlaced && isVisible() && event->oldPos() != event->pos())
        m_movePause.OnUserMove();
}

void CConsoleWidget::OnSave()
{
    // The simulation stands still while the dialog is open.
    CTimer::StopMaster();
    SaveLogFile(true);
    CTimer::StartMaster();
}
