#include "platform/win/GroupAbove.h"

#include "platform/win/XcbConnection.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// An owner of the root window is, by the window managers' convention, the
// window's whole group: Qt puts every window of the program in one group.
void StateGroupOwner(QWidget* pWindow)
{
    xcb_connection_t* connection = XcbConnection();
    const xcb_setup_t* setup = connection ? xcb_get_setup(connection) : nullptr;
    if (!setup)
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const auto window = xcb_window_t(pWindow->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &root);
    xcb_flush(connection);
}

class GroupWatch : public QObject {
public:
    explicit GroupWatch(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow)
    {
        pWindow->installEventFilter(this);
        pWindow->windowHandle()->installEventFilter(this);
        StateGroupOwner(pWindow);
        m_bStated = true;
    }

protected:
    // The widget hears of a show before Qt states the parent as the owner;
    // the surface is exposed after it.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_pWindow && e->type() == QEvent::Show)
            m_bStated = false;
        if (watched != m_pWindow && e->type() == QEvent::Expose && !m_bStated && m_pWindow->isVisible()) {
            StateGroupOwner(m_pWindow);
            m_bStated = true;
        }
        return false;
    }

private:
    QWidget* m_pWindow;
    bool m_bStated = false;
};

} // namespace

void KeepAboveGroup(QWidget* pWindow)
{
    // A window made early, before its place is known, left the main view
    // undrawn: it is watched only once shown.
    if (!pWindow || !pWindow->isVisible() || !pWindow->windowHandle() || !XcbConnection())
        return;
    new GroupWatch(pWindow);
}

} // namespace platform
