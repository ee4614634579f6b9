#include "platform/win/OwnerAbove.h"

#include "platform/win/ClientStacking.h"
#include "platform/win/XcbConnection.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

void StateOwnerHint(QWidget* pWindow, QWidget* pOwner)
{
    xcb_connection_t* connection = XcbConnection();
    if (!connection)
        return;
    const auto window = xcb_window_t(pWindow->winId());
    const auto owner = xcb_window_t(pOwner->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &owner);
    xcb_flush(connection);
}

// The owner's own windows (its console, tool windows and dialogs) go back
// above the window raised over the owner, in the order they stood: it comes
// up over the owner, not over what the user opened there, where a click
// meant for the console's command line would land on it.
void RaiseOwnersWindowsOver(const QWidget* pWindow, const QWidget* pOwner)
{
    std::vector<QWidget*> windows;
    for (QObject* child : pOwner->children()) {
        auto* window = qobject_cast<QWidget*>(child);
        if (window && window != pWindow && window->isWindow() && window->isVisible())
            windows.push_back(window);
    }
    const std::vector<std::uint32_t> stacking = ClientStackingBottomUp();
    const auto height = [&stacking](const QWidget* window) {
        return std::find(stacking.begin(), stacking.end(), std::uint32_t(window->winId())) - stacking.begin();
    };
    std::stable_sort(windows.begin(), windows.end(),
                     [&height](const QWidget* a, const QWidget* b) { return height(a) < height(b); });
    for (QWidget* window : windows)
        window->raise();
}

class OwnerWatch : public QObject {
public:
    OwnerWatch(QWidget* pWindow, QWidget* pOwner)
        : QObject(pWindow), m_pWindow(pWindow), m_pOwner(pOwner), m_pOwnerSurface(pOwner->windowHandle()),
          m_pSurface(pWindow->windowHandle())
    {
        pOwner->installEventFilter(this);
        m_pOwnerSurface->installEventFilter(this);
        pWindow->installEventFilter(this);
        m_pSurface->installEventFilter(this);
    }
    ~OwnerWatch() override
    {
        if (m_pOwner)
            m_pOwner->removeEventFilter(this);
        if (m_pOwnerSurface)
            m_pOwnerSurface->removeEventFilter(this);
    }

protected:
    // The owner is on the screen, and so known to the manager, once it is
    // exposed or active; both come again after it was hidden.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A click on the window raises it over its siblings too: they go
        // back above it, as over the owner.
        if (watched == m_pWindow && e->type() == QEvent::WindowActivate && m_pOwner) {
            RaiseOwnersWindowsOver(m_pWindow, m_pOwner);
            return false;
        }
        // So does a click on it while it already has the keyboard, which
        // activates nothing: the manager raises it on the press, before the
        // press reaches the window.
        if (watched == m_pSurface && e->type() == QEvent::MouseButtonPress && m_pOwner) {
            RaiseOwnersWindowsOver(m_pWindow, m_pOwner);
            return false;
        }
        // Shown again after it was hidden (the planner during a network
        // game), the window comes up on top of everything: once it is on
        // the screen the owner's windows go back above it.
        if (watched == m_pWindow && e->type() == QEvent::Show)
            m_bShownNow = true;
        if (watched == m_pSurface && e->type() == QEvent::Expose && m_bShownNow && m_pSurface->isExposed() &&
            m_pOwner) {
            m_bShownNow = false;
            RaiseOwnersWindowsOver(m_pWindow, m_pOwner);
            return false;
        }
        const bool exposed = watched == m_pOwnerSurface && e->type() == QEvent::Expose;
        const bool activated = watched == m_pOwner && e->type() == QEvent::WindowActivate;
        if ((exposed || activated) && m_pOwner) {
            StateOwnerHint(m_pWindow, m_pOwner);
            // The manager may have raised the owner before it learnt the
            // hint, and it does not restack when it learns it. Only over an
            // active owner: a window in the background stays there.
            if (m_pWindow->isVisible() && m_pOwner->isActiveWindow()) {
                m_pWindow->raise();
                RaiseOwnersWindowsOver(m_pWindow, m_pOwner);
            }
        }
        return false;
    }

private:
    QWidget* m_pWindow;
    QPointer<QWidget> m_pOwner;
    QPointer<QWindow> m_pOwnerSurface;
    QPointer<QWindow> m_pSurface;
    bool m_bShownNow = false;
};

} // namespace

void KeepAboveOwner(QWidget* pWindow, QWidget* pOwner)
{
    if (!pWindow || !pOwner)
        return;
    QWidget* owner = pOwner->window();
    pWindow->winId();
    owner->winId();
    pWindow->windowHandle()->setTransientParent(owner->windowHandle());
    new OwnerWatch(pWindow, owner);
}

} // namespace platform
