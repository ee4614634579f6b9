#include "platform/win/OpeningWindows.h"

#include "platform/win/FramePlace.h"
#include "platform/win/FrameWindow.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Room for the frame's icon and its three buttons, each about as wide as the
// title bar is high, and the padding between them, in lines of the title.
constexpr int kTitleBarExtraLines = 8;

// A top-level window the window manager puts a title bar on.
bool HasTitleBar(const QWidget* pWindow)
{
    if (!pWindow->isWindow())
        return false;
    const Qt::WindowType type = pWindow->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
        return false;
    return !(pWindow->windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint));
}

// Windows of registered classes take the rectangles the program gives them,
// and the program decides which of them is active.
bool IsClassWindow(const QWidget* pWindow) { return dynamic_cast<const FrameWindow*>(pWindow) != nullptr; }

// A layout that fixes its window at the layout's own size would cut a title
// wider than the controls: such a window keeps its layout as its least size
// instead, so that it can open wide enough for the title.
void LetFixedLayoutWiden(QWidget* pWindow, int nTitleWidth)
{
    QLayout* layout = pWindow->layout();
    if (!layout || layout->sizeConstraint() != QLayout::SetFixedSize)
        return;
    layout->activate();
    if (pWindow->maximumWidth() >= nTitleWidth)
        return;
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    pWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// The size the window needs: its title whole and, laid out, its layout's
// wish, within the window's own limits.
QSize NeededSize(QWidget* pWindow)
{
    LetFixedLayoutWiden(pWindow, TitleFitWidth(pWindow));
    QSize needed = pWindow->size();
    if (QLayout* layout = pWindow->layout()) {
        layout->activate();
        needed = needed.expandedTo(pWindow->sizeHint());
    }
    needed.setWidth(std::max(needed.width(), TitleFitWidth(pWindow)));
    needed = needed.boundedTo(pWindow->maximumSize());
    // Its frame never larger than the work area of the screen it opens on,
    // however large the program made it: what it holds scrolls or is laid
    // out smaller, where a window past the screen's edge hides its status
    // bar and its frame's buttons. Only the window's own least size may
    // stand larger.
    if (const QScreen* screen = pWindow->screen())
        needed = needed.boundedTo(screen->availableSize().shrunkBy(FrameAround(pWindow)))
                     .expandedTo(pWindow->minimumSize());
    return needed;
}

void Fit(QWidget* pWindow)
{
    const QSize needed = NeededSize(pWindow);
    if (needed != pWindow->size())
        pWindow->resize(needed);
    // A window the program placed stands whole on the work area at the size
    // it opens at, and so does a dialog Qt centres on its parent by its size
    // before this fitting; any other is the window manager's to place, and
    // the dialog stays Qt's own.
    const bool bPlaced = pWindow->testAttribute(Qt::WA_Moved);
    if (bPlaced || (qobject_cast<QDialog*>(pWindow) && pWindow->parentWidget())) {
        KeepOnScreen(pWindow);
        pWindow->setAttribute(Qt::WA_Moved, bPlaced);
    }
}

class OpeningWatcher : public QObject {
public:
    OpeningWatcher() : QObject(qApp) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if ((type != QEvent::Show && type != QEvent::Resize && type != QEvent::Move) || pEvent->spontaneous() ||
            !pObject->isWidgetType())
            return false;
        auto* pWindow = static_cast<QWidget*>(pObject);
        if (!HasTitleBar(pWindow) || IsClassWindow(pWindow))
            return false;
        if (type == QEvent::Show)
            Opened(pWindow);
        else if (IsOpening(pWindow))
            Fit(pWindow);  // sized or placed again (a dialog by Qt) before it first stands on the screen
        return false;
    }

private:
    // Shown before the window reaches the screen: fitted now, it opens at its
    // size; a program that sizes it again in the same turn is held to it.
    void Opened(QWidget* pWindow)
    {
        Fit(pWindow);
        // Only while the user works in the program: a window shown as it
        // starts leaves the keyboard to the main window.
        if (!pWindow->testAttribute(Qt::WA_ShowWithoutActivating) && !pWindow->isModal() &&
            QApplication::activeWindow())
            pWindow->activateWindow();
        if (m_opening.empty())
            QTimer::singleShot(0, this, [this] { m_opening.clear(); });
        m_opening.emplace_back(pWindow);
    }

    bool IsOpening(const QWidget* pWindow) const
    {
        return std::any_of(m_opening.begin(), m_opening.end(),
                           [pWindow](const QPointer<QWidget>& p) { return p == pWindow; });
    }

    std::vector<QPointer<QWidget>> m_opening;
};

} // namespace

int TitleFitWidth(const QWidget* pWindow)
{
    QFont font = pWindow->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(pWindow->windowTitle()) + kTitleBarExtraLines * metrics.height();
}

void FitForOpening(QWidget* pWindow)
{
    // A window never sized takes its contents' size as it shows.
    if (!pWindow->testAttribute(Qt::WA_Resized))
        pWindow->adjustSize();
    if (HasTitleBar(pWindow) && !IsClassWindow(pWindow))
        Fit(pWindow);
}

void WatchOpeningWindows()
{
    static OpeningWatcher* s_pWatcher = nullptr;
    if (!s_pWatcher)
        s_pWatcher = new OpeningWatcher;
}

} // namespace platform
