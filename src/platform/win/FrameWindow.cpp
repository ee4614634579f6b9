#include "platform/win/FrameWindow.h"

#include "platform/fs/NativeName.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/gfx/gl/GlContext.h"
#include "platform/input/KeyState.h"
#include "platform/input/QtKeys.h"
#include "platform/win/Accelerators.h"
#include "platform/win/DropFiles.h"
#include "platform/win/FrameExtents.h"
#include "platform/win/OwnedWindowKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

namespace platform {
namespace {

// The window manager answers at once; a loaded machine may keep it a while,
// and a window placed a little later beats one resized once shown.
constexpr std::chrono::milliseconds kFrameAnswerDeadline{2000};

// Platforms without OpenGL windows: the offscreen one of the widget tests.
bool HasOpenGLWindows()
{
    const QString name = QGuiApplication::platformName();
    return name != "offscreen" && name != "minimal";
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
}

// The key-state code of a mouse button, 0 for buttons the program ignores.
UINT ButtonKey(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return VK_LBUTTON;
    case Qt::RightButton: return VK_RBUTTON;
    case Qt::MiddleButton: return VK_MBUTTON;
    default: return 0;
    }
}

UINT ButtonMessage(Qt::MouseButton button, QEvent::Type type)
{
    const bool down = type == QEvent::MouseButtonPress;
    const bool dbl = type == QEvent::MouseButtonDblClick;
    switch (button) {
    case Qt::LeftButton: return dbl ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton: return dbl ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton: return dbl ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return WM_NULL;
    }
}

} // namespace

FrameWindow::FrameWindow(WNDPROC proc, DWORD style)
    : m_proc(proc), m_style(style), m_drag(
                                        this, [this] { Send(WM_ENTERSIZEMOVE, 0, 0); },
                                        [this] { Send(WM_EXITSIZEMOVE, 0, 0); })
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Whether a drop is taken is the program's choice (DragAcceptFiles).
    setAcceptDrops(true);
    new OwnedWindowKeys(this);
    if (!HasOpenGLWindows())
        return;
    // The device draws into a window of its own that fills the client area;
    // its input is ours.
    m_surface = new QWindow;
    gfx::PreparePresentWindow(m_surface);
    m_surface->installEventFilter(this);
    m_container = QWidget::createWindowContainer(m_surface, this);
    m_container->setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    m_pChildRouter = new SurfaceChildRouter(this, m_container);
    gfx::SetPresentWindow(Handle(), m_surface);
}

FrameWindow::~FrameWindow()
{
    gfx::SetPresentWindow(Handle(), nullptr);
    delete m_pChildRouter;
}

LRESULT FrameWindow::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_proc ? m_proc(Handle(), message, wParam, lParam) : 0;
}

void FrameWindow::PlaceAt(const QRect& geometry, bool move, bool size)
{
    if (size) {
        m_outerSize = QSize();
        m_requestedSize = geometry.size();
        resize(geometry.size());
    }
    if (move) {
        m_requestedPos = geometry.topLeft();
        this->move(geometry.topLeft());
    }
}

void FrameWindow::PlaceClientAt(const QRect& client)
{
    m_outerSize = QSize();
    m_requestedSize = client.size();
    m_requestedPos = client.topLeft();
    // By the client area's own place (a move would place the frame's corner
    // there): the window manager puts the frame round it.
    setGeometry(client);
}

void FrameWindow::PlaceFrameAt(const QRect& outer)
{
    if (const std::optional<QMargins> promised = PromisedFrame()) {
        // Placed once, at its final size: nothing moves when the frame comes.
        PlaceClientAt(outer.marginsRemoved(*promised));
        return;
    }
    const QMargins frame = FrameMargins();
    // A top-level window's position is its frame's.
    PlaceAt(QRect(outer.topLeft(), outer.size().shrunkBy(frame)), true, true);
    if (frame.isNull())
        m_outerSize = outer.size();
}

std::optional<QMargins> FrameWindow::PromisedFrame()
{
    if (isVisible())
        return std::nullopt;
    if (!m_frameAsked) {
        m_frameAsked = true;
        // A window without a title bar gets no such frame.
        if (!(windowFlags() & Qt::FramelessWindowHint)) {
            m_promisedFrame = AskFrameExtents(kFrameAnswerDeadline);
            if (!m_promisedFrame && !HasOpenGLWindows())
                m_promisedFrame = OwnPlatformFrame();
        }
    }
    return m_promisedFrame;
}

std::optional<QMargins> FrameWindow::OwnPlatformFrame()
{
    // The offscreen platform frames its windows itself, with a frame it
    // knows as soon as the window exists: placed by it, the window keeps
    // the size its device was made at when it is shown.
    winId();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return frame.isNull() ? std::nullopt : std::optional<QMargins>(frame);
}

QRect FrameWindow::OuterGeometry() const
{
    if (isVisible())
        return frameGeometry();
    return m_promisedFrame ? geometry().marginsAdded(*m_promisedFrame) : geometry();
}

QMargins FrameWindow::FrameMargins() const
{
    // Asked of the window system: the widget keeps the frame it saw when
    // the window was shown, which may be before the window manager framed it.
    const QWindow* window = windowHandle();
    return window && isVisible() ? window->frameMargins() : QMargins();
}

void FrameWindow::FitClientIntoOuterSize()
{
    if (!m_outerSize.isValid() || isMaximized() || isMinimized())
        return;
    const QMargins frame = FrameMargins();
    if (frame.isNull())
        return;
    const QSize client = m_outerSize.shrunkBy(frame);
    m_outerSize = QSize();
    if (client == size())
        return;
    m_requestedSize = client;
    m_frameFitSize = client;
    resize(client);
}

void FrameWindow::SetStyles(DWORD style, DWORD exStyle)
{
    m_style = style;
    m_exStyle = exStyle;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, !(style & WS_CAPTION));
    flags.setFlag(Qt::WindowStaysOnTopHint, (exStyle & WS_EX_TOPMOST) != 0);
    if (flags == windowFlags())
        return;
    // Through the widget, new flags hide the window and take the device's
    // surface out of it for good (the view turns grey); the window system
    // takes them on the window as it is.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
}

void FrameWindow::ApplyMinimumSize()
{
    MINMAXINFO info{};
    Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (info.ptMinTrackSize.x > 0 || info.ptMinTrackSize.y > 0)
        setMinimumSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y);
}

WPARAM FrameWindow::SizeKind() const
{
    if (isMinimized() || !isVisible())
        return SIZE_MINIMIZED;
    return isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void FrameWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Qt reports a user's drag as a run of resizes and no end; the platform
    // we stand in for brackets it, and the device resets only at its end.
    const bool asked = e->size() == m_requestedSize;
    if (!asked && isVisible() && !isMaximized() && !isMinimized()) {
        // The user's size wins over one still waiting for the frame.
        m_outerSize = QSize();
        m_drag.NoteStep();
    }
    m_requestedSize = QSize();
    Send(WM_SIZE, SizeKind(), MAKELPARAM(width(), height()));
    // The program did not ask for this size: told as a finished move-size,
    // after which its device follows the client area.
    if (e->size() == m_frameFitSize) {
        m_frameFitSize = QSize();
        Send(WM_ENTERSIZEMOVE, 0, 0);
        Send(WM_EXITSIZEMOVE, 0, 0);
    }
}

void FrameWindow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    // The window manager puts its frame on with a move of the client area;
    // the user's drags come later.
    FitClientIntoOuterSize();
    const bool asked = e->pos() == m_requestedPos;
    if (!asked && isVisible() && e->oldPos() != e->pos() && !isMaximized())
        m_drag.NoteStep();
    m_requestedPos = QPoint(-100000, -100000);
    const QPoint client = mapToGlobal(QPoint(0, 0));
    Send(WM_MOVE, 0, MAKELPARAM(client.x(), client.y()));
}

void FrameWindow::closeEvent(QCloseEvent* e)
{
    // The window's close box is the system close command; the procedure
    // decides, and destroys the window itself when it closes.
    e->ignore();
    Send(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FrameWindow::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        Send(WM_SIZE, SizeKind(), MAKELPARAM(width(), height()));
}

void FrameWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A frame known by now shrinks the client first, so that the program
    // hears of one new size, not of the outer size and then the client's.
    FitClientIntoOuterSize();
    // Qt delivers a hidden window's pending resize just before it becomes
    // visible, which reads as minimised; without a window manager to resize
    // it again the program would stay inactive. Say the size once shown.
    Send(WM_SIZE, SizeKind(), MAKELPARAM(width(), height()));
}

bool FrameWindow::event(QEvent* e)
{
    if (e->type() == QEvent::Paint) {
        // The window manager may frame a shown window without moving it.
        FitClientIntoOuterSize();
        Send(WM_PAINT, 0, 0);
        return true;
    }
    if (HandleInput(e))
        return true;
    return QWidget::event(e);
}

bool FrameWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_surface) {
        if (e->type() == QEvent::Expose && m_surface->isExposed()) {
            FitClientIntoOuterSize();
            Send(WM_PAINT, 0, 0);
            return false;
        }
        if (m_pChildRouter && m_pChildRouter->Route(e))
            return true;
        return HandleInput(e);
    }
    return QWidget::eventFilter(watched, e);
}

bool FrameWindow::HandleInput(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        Send(WM_MOUSEMOVE, MouseKeys(m->buttons(), m->modifiers()), MAKELPARAM(p.x(), p.y()));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        input::SetKeyDown(ButtonKey(m->button()), e->type() != QEvent::MouseButtonRelease);
        // Qt hands a window the second press of a double-click twice, as a
        // press and then as the double-click; the procedure gets it once,
        // as the double-click.
        if (e->type() == QEvent::MouseButtonPress && (m->flags() & Qt::MouseEventCreatedDoubleClick))
            return true;
        if (UINT message = ButtonMessage(m->button(), e->type()))
            Send(message, MouseKeys(m->buttons(), m->modifiers()), MAKELPARAM(p.x(), p.y()));
        return true;
    }
    case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(e);
        const QPoint p = w->globalPosition().toPoint();
        const WPARAM keys = MouseKeys(w->buttons(), w->modifiers());
        Send(WM_MOUSEWHEEL, keys | (WPARAM(WORD(short(w->angleDelta().y()))) << 16), MAKELPARAM(p.x(), p.y()));
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        const UINT vk = input::VirtualKeyOfEvent(*k);
        const bool down = e->type() == QEvent::KeyPress;
        // Qt repeats a held key as releases and presses; the key stays down
        // throughout and only its repeated presses are messages.
        const bool repeatRelease = !down && k->isAutoRepeat();
        if (vk && !repeatRelease) {
            input::SyncModifierKeys(k->modifiers(), vk);
            input::SetKeyDown(vk, down);
            MSG msg{Handle(), UINT(down ? WM_KEYDOWN : WM_KEYUP), vk, k->isAutoRepeat() ? (1 << 30) : 0, 0, {}};
            // A key that became a command makes no character either.
            if (down && FilterKeyMessage(&msg))
                return true;
            Send(msg.message, msg.wParam, msg.lParam);
        }
        if (down && k->text().size() == 1 && k->text()[0].unicode() < 256) {
            MSG msg{Handle(), WM_CHAR, k->text()[0].unicode(), 0, 0, {}};
            if (!FilterKeyMessage(&msg))
                Send(WM_CHAR, msg.wParam, 0);
        }
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* d = static_cast<QDropEvent*>(e);
        if (AcceptsDroppedFiles(Handle()) && d->mimeData()->hasUrls())
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: return HandleDrop(static_cast<QDropEvent*>(e));
    case QEvent::WindowActivate:
        // Modifiers pressed or let go while another window had the keyboard
        // went there; the keyboard itself says which are down now.
        input::SyncModifierKeys(QGuiApplication::queryKeyboardModifiers());
        return false;
    case QEvent::WindowDeactivate:
        // The keys of an owned modeless window come on to this one, their
        // releases too; only a window of its own keeps them.
        if (!OwnedWindowKeys::IsOwnedModeless(this, QApplication::activeWindow()))
            input::ReleaseAllKeys();
        return false;
    default: return false;
    }
}

} // namespace platform

namespace platform {

bool FrameWindow::HandleDrop(QDropEvent* e)
{
    std::vector<std::string> paths;
    for (const QUrl& url : e->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        // Taken under another name, a file would be opened as another.
        const std::string native = fs::HeldNativePath(url.toLocalFile().toStdString());
        std::string program, reason;
        if (fs::ToProgramName(native, &program, &reason))
            paths.push_back(program);
        else
            fs::SayRefusedFile(native, reason);
    }
    if (!AcceptsDroppedFiles(Handle()) || paths.empty()) {
        e->ignore();
        return true;
    }
    e->acceptProposedAction();
    // The receiver finishes the drop record; finishing it again is harmless
    // and frees one that a procedure left.
    HDROP drop = CreateDrop(paths);
    Send(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    DragFinish(drop);
    return true;
}

} // namespace platform
