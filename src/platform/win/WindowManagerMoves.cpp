#include "platform/win/WindowManagerMoves.h"

#include "platform/win/XcbConnection.h"
#include "platform/win/XcbReply.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace platform {
namespace {

// How often the pointer's buttons are read while a drag goes on, and while
// the pointer is over one of our frames: a press on the frame or the user's
// letting go is no event of ours.
constexpr int kReleasePollMilliseconds = 30;
constexpr int kPressPollMilliseconds = 30;
constexpr uint16_t kDragButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;

std::function<void(bool)>& DragListener()
{
    static std::function<void(bool)> listener;
    return listener;
}

class MoveWatcher : public QAbstractNativeEventFilter {
public:
    MoveWatcher(xcb_connection_t* connection, xcb_window_t root) : m_connection(connection), m_root(root)
    {
        m_release.setInterval(kReleasePollMilliseconds);
        QObject::connect(&m_release, &QTimer::timeout, [this] {
            if (!ButtonHeld())
                EndDrags();
        });
        m_press.setInterval(kPressPollMilliseconds);
        QObject::connect(&m_press, &QTimer::timeout, [this] { WatchForPress(); });
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_REPARENT_NOTIFY: OnReparent(*reinterpret_cast<const xcb_reparent_notify_event_t*>(event)); break;
        case XCB_CONFIGURE_NOTIFY:
            OnConfigure(*reinterpret_cast<const xcb_configure_notify_event_t*>(event));
            break;
        case XCB_DESTROY_NOTIFY: OnDestroy(*reinterpret_cast<const xcb_destroy_notify_event_t*>(event)); break;
        case XCB_ENTER_NOTIFY: OnEnter(*reinterpret_cast<const xcb_enter_notify_event_t*>(event)); break;
        default: break;
        }
        return false;
    }

private:
    struct Frame {
        xcb_window_t client;
        QRect geometry;
        bool dragged = false;
    };

    // A top-level window of ours went into a frame (or out of one, back to
    // the root). Windows inside ours move with them and are no concern.
    void OnReparent(const xcb_reparent_notify_event_t& event)
    {
        const QWidget* window = QWidget::find(WId(event.window));
        if (event.event != event.window || !window || !window->isWindow())
            return;
        ForgetFramesOf(event.window);
        // Selecting a window's events again would take Qt's own selection
        // from it: only a window manager's frame is watched.
        const xcb_window_t frame = OutermostAncestor(event.parent);
        if (frame == XCB_NONE || IsOurs(frame))
            return;
        auto geometry = Owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, frame), nullptr));
        // Entering tells when to watch for a press on the frame, which only
        // the window manager hears of.
        const uint32_t mask = XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // The frame may be gone already; then so is the request's error.
        xcb_generic_error_t* error = xcb_request_check(
            m_connection, xcb_change_window_attributes_checked(m_connection, frame, XCB_CW_EVENT_MASK, &mask));
        if (error || !geometry) {
            std::free(error);
            return;
        }
        m_frames[frame] = Frame{event.window, QRect(geometry->x, geometry->y, geometry->width, geometry->height)};
        WatchForPressIfPointerIsOn(frame);
    }

    // A frame mapped under the pointer before its events were chosen tells
    // of no entering, nor does a move from its window onto its title bar:
    // a pointer already on it is watched from now. A button held there went
    // down before the frame was known (a busy program hears of its frames
    // late), and is taken as pressed now.
    void WatchForPressIfPointerIsOn(xcb_window_t frame)
    {
        auto pointer = Owned(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
        if (!pointer || pointer->child != frame)
            return;
        m_buttonWasHeld = false;
        m_press.start();
        WatchForPress();
    }

    // The window just below the root that holds the window; none when the
    // window is the root's own.
    xcb_window_t OutermostAncestor(xcb_window_t window) const
    {
        while (window != m_root && window != XCB_NONE) {
            auto tree = Owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
            if (!tree)
                return XCB_NONE;
            if (tree->parent == m_root)
                return window;
            window = tree->parent;
        }
        return XCB_NONE;
    }

    static bool IsOurs(xcb_window_t window)
    {
        for (const QWindow* ours : QGuiApplication::allWindows())
            if (ours->handle() && ours->winId() == WId(window))
                return true;
        return false;
    }

    void OnConfigure(const xcb_configure_notify_event_t& event)
    {
        const auto found = m_frames.find(event.event);
        if (found == m_frames.end() || event.event != event.window)
            return;
        Frame& frame = found->second;
        const QRect geometry(event.x, event.y, event.width, event.height);
        // A raise changes the stacking only: no drag.
        if (geometry == frame.geometry)
            return;
        frame.geometry = geometry;
        // A button held that none of our windows got the press of: the
        // window manager has the pointer.
        if (frame.dragged || QGuiApplication::mouseButtons() != Qt::NoButton || !ButtonHeld())
            return;
        BeginDrag(frame);
    }

    void BeginDrag(Frame& frame)
    {
        frame.dragged = true;
        Tell(frame.client, true);
        m_release.start();
    }

    // The pointer came onto one of our frames (or a window inside it):
    // from now until it leaves them all, a press is watched for.
    void OnEnter(const xcb_enter_notify_event_t& event)
    {
        if (m_frames.count(event.event) == 0 || m_press.isActive())
            return;
        m_buttonWasHeld = (event.state & kDragButtons) != 0;
        m_press.start();
    }

    // A button goes down while the pointer is on a frame's title bar or
    // border, outside the window it frames: the window manager holds the
    // window from the press on, the hand still or not, as its own move
    // loop would. Moving the frame comes later, if at all.
    void WatchForPress()
    {
        auto pointer = Owned(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
        const auto found = pointer ? m_frames.find(pointer->child) : m_frames.end();
        if (found == m_frames.end()) {
            m_press.stop();
            return;
        }
        const bool held = (pointer->mask & kDragButtons) != 0;
        const bool pressed = held && !m_buttonWasHeld;
        m_buttonWasHeld = held;
        Frame& frame = found->second;
        if (pressed && !frame.dragged && QGuiApplication::mouseButtons() == Qt::NoButton && OnDecoration(frame))
            BeginDrag(frame);
    }

    // Asked of the server: where Qt believes a window stands may be a place
    // the window manager has since moved it from.
    bool OnDecoration(const Frame& frame) const
    {
        auto pointer =
            Owned(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, frame.client), nullptr));
        auto client =
            Owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, frame.client), nullptr));
        return pointer && client && !QRect(0, 0, client->width, client->height).contains(pointer->win_x, pointer->win_y);
    }

    void OnDestroy(const xcb_destroy_notify_event_t& event)
    {
        const auto found = m_frames.find(event.window);
        if (found == m_frames.end())
            return;
        if (found->second.dragged)
            Tell(found->second.client, false);
        m_frames.erase(found);
    }

    void ForgetFramesOf(xcb_window_t client)
    {
        for (auto it = m_frames.begin(); it != m_frames.end();) {
            if (it->second.client != client) {
                ++it;
                continue;
            }
            if (it->second.dragged)
                Tell(client, false);
            it = m_frames.erase(it);
        }
    }

    bool ButtonHeld() const
    {
        auto pointer = Owned(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
        return pointer && (pointer->mask & kDragButtons) != 0;
    }

    void EndDrags()
    {
        m_release.stop();
        for (auto& [window, frame] : m_frames)
            if (frame.dragged) {
                frame.dragged = false;
                Tell(frame.client, false);
            }
    }

    static void Tell(xcb_window_t client, bool begins)
    {
        if (QWidget* window = QWidget::find(WId(client))) {
            WindowManagerMove event(begins);
            QCoreApplication::sendEvent(window, &event);
        }
        if (DragListener())
            DragListener()(begins);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    std::map<xcb_window_t, Frame> m_frames;
    QTimer m_release;
    QTimer m_press;
    // The pointer's buttons at the last look while it was on our frames.
    bool m_buttonWasHeld = false;
};

} // namespace

QEvent::Type WindowManagerMove::Type()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void ListenToWindowManagerDrags(std::function<void(bool)> listener) { DragListener() = std::move(listener); }

void WatchWindowManagerMoves()
{
    static MoveWatcher* watcher = nullptr;
    xcb_connection_t* connection = XcbConnection();
    if (watcher || !connection)
        return;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen)
        return;
    // Lives as long as the application, which is never destroyed before exit.
    watcher = new MoveWatcher(connection, screen->root);
    qGuiApp->installNativeEventFilter(watcher);
}

} // namespace platform
