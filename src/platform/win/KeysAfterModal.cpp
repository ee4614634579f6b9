#include "platform/win/KeysAfterModal.h"

#include "platform/win/XcbConnection.h"
#include "platform/win/XcbReply.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr char kActiveWindow[] = "_NET_ACTIVE_WINDOW";
// The source indication of a request made for the user (a pager's).
constexpr std::uint32_t kSourceUser = 2;

// A modal window on the screen and where the keyboard was when it opened.
struct OpenModal {
    QPointer<QWidget> modal;
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
    QPointer<QWidget> owner;
};

bool CanTakeKeys(const QWidget* pWindow) { return pWindow && pWindow->isVisible() && pWindow->isEnabled(); }

// Asks the window manager itself for the window, as a click on it does. Qt
// asks for nothing when the window counts as active already, which it does
// while its owner has the keyboard (the main window, owner of the planner,
// which openbox chose when the planner's dialog closed); false without a
// window manager on X.
bool AskWindowManagerFor(QWidget* pWindow)
{
    xcb_connection_t* connection = XcbConnection();
    if (!connection || !pWindow->windowHandle())
        return false;
    const auto atom = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(kActiveWindow)), kActiveWindow), nullptr));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!atom || !screen)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(pWindow->winId());
    message.type = atom->atom;
    // As the user's own choice: a window manager weighs a program's request
    // against the window the user works in, which is this one.
    message.data.data32[0] = kSourceUser;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

void GiveKeysTo(QWidget* pWindow, QWidget* pFocus)
{
    if (QApplication::activeWindow() == pWindow || !AskWindowManagerFor(pWindow))
        pWindow->activateWindow();
    if (pFocus && pFocus->window() == pWindow && pFocus->isVisible())
        pFocus->setFocus(Qt::ActiveWindowFocusReason);
}

class ModalWatcher : public QObject {
public:
    ModalWatcher() : QObject(qApp) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if (!pObject->isWidgetType() || !static_cast<QWidget*>(pObject)->isWindow())
            return false;
        auto* pWidget = static_cast<QWidget*>(pObject);
        // Hiding takes the keyboard from the window before it hears of its
        // hiding: only now is it known that it had them.
        if (type == QEvent::WindowDeactivate && pWidget->isHidden())
            m_pHiddenWithKeys = pWidget;
        // The program's own showing and hiding, not a minimise or restore.
        if ((type != QEvent::Show && type != QEvent::Hide) || pEvent->spontaneous())
            return false;
        if (type == QEvent::Show && pWidget->isModal()) {
            Opened(pWidget);
        } else if (type == QEvent::Show && TakesKeys(pWidget)) {
            ++m_nWindowsShown;
            OpenedModeless(pWidget);
        } else if (type == QEvent::Hide) {
            Closed(pWidget);
            ClosedModeless(pWidget);
        }
        return false;
    }

private:
    // Shown, not yet on the screen: the window with the keyboard is still
    // the one the user left it in.
    void Opened(QWidget* pModal)
    {
        Forget(pModal);
        QWidget* owner = pModal->parentWidget() ? pModal->parentWidget()->window() : nullptr;
        // A box right after another (a question, then its answer's box):
        // the keys were where the first one found them.
        if (m_bClosing)
            m_open.push_back({pModal, m_lastClosed.window, m_lastClosed.focus, owner});
        else
            m_open.push_back({pModal, QApplication::activeWindow(), QApplication::focusWidget(), owner});
    }

    void Closed(QWidget* pModal)
    {
        const auto it = Find(pModal);
        if (it == m_open.end())
            return;
        const OpenModal closed = *it;
        m_open.erase(it);
        m_lastClosed = closed;
        m_bClosing = true;
        const int shown = m_nWindowsShown;
        // After the window system has heard of the close: its own choice
        // of a window for the keyboard comes first and is then undone.
        QTimer::singleShot(0, this, [this, closed, shown] {
            m_bClosing = false;
            GiveKeysBack(closed, shown);
        });
    }

    // A window the user works in beside the others (a tool window over the
    // planner): recorded as a modal one is.
    void OpenedModeless(QWidget* pWindow)
    {
        ForgetModeless(pWindow);
        QWidget* owner = pWindow->parentWidget() ? pWindow->parentWidget()->window() : nullptr;
        m_modeless.push_back({pWindow, QApplication::activeWindow(), QApplication::focusWidget(), owner});
    }

    // Only one that had the keyboard gives it back: closing a window the
    // user had left moves the keyboard nowhere.
    void ClosedModeless(QWidget* pWindow)
    {
        const bool bHadKeys = m_pHiddenWithKeys == pWindow;
        m_pHiddenWithKeys = nullptr;
        const auto it = std::find_if(m_modeless.begin(), m_modeless.end(),
                                     [pWindow](const OpenModal& o) { return o.modal == pWindow; });
        if (it == m_modeless.end())
            return;
        const OpenModal closed = *it;
        m_modeless.erase(it);
        if (!bHadKeys || closed.window == pWindow)
            return;
        const int shown = m_nWindowsShown;
        QTimer::singleShot(0, this, [this, closed, shown] { GiveKeysBack(closed, shown); });
    }

    // After the window system has chosen a window for the keyboard.
    void GiveKeysBack(const OpenModal& closed, int shown)
    {
        // A window the answer opened, or another modal window, has the
        // keyboard now.
        if (m_nWindowsShown != shown ||
            (QApplication::activeModalWidget() && QApplication::activeModalWidget() != closed.window))
            return;
        if (CanTakeKeys(closed.window))
            GiveKeysTo(closed.window, closed.focus);
        else if (CanTakeKeys(closed.owner))
            GiveKeysTo(closed.owner, nullptr);
    }

    // A window the user works in, not a menu, a tool tip or a splash.
    static bool TakesKeys(const QWidget* pWindow)
    {
        const Qt::WindowType type = pWindow->windowType();
        return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
               !pWindow->testAttribute(Qt::WA_ShowWithoutActivating);
    }

    std::vector<OpenModal>::iterator Find(const QWidget* pModal)
    {
        return std::find_if(m_open.begin(), m_open.end(), [pModal](const OpenModal& o) { return o.modal == pModal; });
    }

    void ForgetModeless(const QWidget* pWindow)
    {
        m_modeless.erase(std::remove_if(m_modeless.begin(), m_modeless.end(),
                                        [pWindow](const OpenModal& o) { return !o.modal || o.modal == pWindow; }),
                         m_modeless.end());
    }

    void Forget(const QWidget* pModal)
    {
        m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                    [pModal](const OpenModal& o) { return !o.modal || o.modal == pModal; }),
                     m_open.end());
    }

    std::vector<OpenModal> m_open;
    std::vector<OpenModal> m_modeless;
    // The window whose hiding took the keyboard from it, until its Hide.
    QPointer<QWidget> m_pHiddenWithKeys;
    // The modal window closed last, while its keys are not yet given back.
    OpenModal m_lastClosed;
    bool m_bClosing = false;
    int m_nWindowsShown = 0;
};

} // namespace

void ReturnKeysAfterModalWindows()
{
    static ModalWatcher* s_pWatcher = nullptr;
    if (!s_pWatcher)
        s_pWatcher = new ModalWatcher;
}

} // namespace platform
