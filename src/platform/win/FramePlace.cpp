#include "platform/win/FramePlace.h"

#include "platform/win/FrameExtents.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

// The window manager answers at once; a loaded machine may keep it a while.
constexpr std::chrono::milliseconds kPlacementAnswerDeadline{2000};

bool IsFramed(const QWidget* pWindow)
{
    return pWindow->isWindow() && !(pWindow->windowFlags() & Qt::FramelessWindowHint);
}

// Asked once a run: every framed window of ours gets the same title bar and
// borders. An unanswered question is asked again next time.
std::optional<QMargins> PromisedFrame()
{
    static std::optional<QMargins> s_frame;
    if (!s_frame)
        s_frame = AskFrameExtents(kPlacementAnswerDeadline);
    return s_frame;
}

// The available area of the screen that holds the frame's centre, or of
// the primary one; none without a screen.
std::optional<QRect> WorkAreaAround(const QRect& frame)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

// Without a window manager to ask (the offscreen platform frames windows
// too), the frame of a window of ours on the screen now: all get the same.
std::optional<QMargins> FrameOfAShownWindow()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        const QWindow* window = shown->windowHandle();
        if (IsFramed(shown) && shown->isVisible() && window && !window->frameMargins().isNull())
            return window->frameMargins();
    }
    return std::nullopt;
}

} // namespace

QMargins FrameAround(const QWidget* pWindow)
{
    if (!pWindow || !IsFramed(pWindow))
        return QMargins();
    // Asked of the window system: the widget keeps the frame it saw when it
    // was shown, which may be before the window manager framed it.
    const QWindow* window = pWindow->windowHandle();
    if (window && pWindow->isVisible() && !window->frameMargins().isNull())
        return window->frameMargins();
    if (const std::optional<QMargins> promised = PromisedFrame())
        return *promised;
    // No window manager to ask: a window just closed no longer has its
    // frame there, but the widget remembers the frame it stood in, the one
    // its place is taken by; one never shown stands in the frame the others
    // have.
    const QRect outer = pWindow->frameGeometry();
    const QRect inner = pWindow->geometry();
    const QMargins remembered(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                              outer.bottom() - inner.bottom());
    if (!remembered.isNull())
        return remembered;
    return FrameOfAShownWindow().value_or(remembered);
}

QPoint FrameTopLeft(const QWidget* pWindow)
{
    const QMargins frame = FrameAround(pWindow);
    const QPoint client = pWindow->isVisible() ? pWindow->mapToGlobal(QPoint(0, 0)) : pWindow->geometry().topLeft();
    return client - QPoint(frame.left(), frame.top());
}

QSize FrameSize(const QWidget* pWindow) { return pWindow->size().grownBy(FrameAround(pWindow)); }

QRect FrameRect(const QWidget* pWindow) { return QRect(FrameTopLeft(pWindow), FrameSize(pWindow)); }

void PlaceFrameTopLeft(QWidget* pWindow, QPoint frameTopLeft)
{
    const QMargins frame = FrameAround(pWindow);
    // By the client area's own place: the window manager puts the frame
    // round it, where a move would leave the frame's corner to its guess.
    pWindow->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), pWindow->size()));
}

QPoint InsideWorkArea(const QRect& frame)
{
    const std::optional<QRect> area = WorkAreaAround(frame);
    if (!area)
        return frame.topLeft();
    // Right and bottom first, so that a window too large for the screen
    // ends with its top-left corner (its title) on it.
    QPoint topLeft = frame.topLeft();
    topLeft.setX(std::max(area->left(), std::min(topLeft.x(), area->right() + 1 - frame.width())));
    topLeft.setY(std::max(area->top(), std::min(topLeft.y(), area->bottom() + 1 - frame.height())));
    return topLeft;
}

QPoint TitleInsideWorkArea(const QRect& frame)
{
    const std::optional<QRect> area = WorkAreaAround(frame);
    if (!area)
        return frame.topLeft();
    return QPoint(std::max(area->left(), frame.left()), std::max(area->top(), frame.top()));
}

void PlaceFrameOnBottomLeftOf(QWidget* pWindow, const QWidget* pParent)
{
    const QRect parent = pParent->frameGeometry();
    const QSize size = FrameSize(pWindow);
    const QRect wanted(QPoint(parent.left(), parent.bottom() + 1 - size.height()), size);
    PlaceFrameTopLeft(pWindow, InsideWorkArea(wanted));
}

} // namespace platform
