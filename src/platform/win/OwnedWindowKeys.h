// Keys typed into a modeless window that a frame window owns (a tool window
// or dialog over the main view) and that the window leaves unused reach the
// frame, as if the frame had the keyboard: its held keys, key messages and
// accelerators keep working while such a window has the focus. A key typed
// into a field or a spin box stays in its window unless Ctrl or Alt is held:
// a letter the field refused is typing, never a command, and a chord with
// Alt is never typing: it leaves the field before the field can type it.
// The dialogs that keep every key (KeyKeepingDialog.h) pass none on. A key
// the frame holds down is let go there wherever it is released. Escape is
// the exception: it closes the window it was typed into, never the frame
// (whose Escape ends the program). Modal windows keep every key to
// themselves. A disabled window (one waiting for a dialog of its own) uses
// no key and keeps its Escape. Inside the platform layer only.
#pragma once

#include <QObject>

class QWidget;

namespace platform {

class OwnedWindowKeys : public QObject {
public:
    // Watches the application's key events for pFrame's owned windows; lives
    // as long as the frame.
    explicit OwnedWindowKeys(QWidget* pFrame);

    // A top-level window, other than the frame, with the frame among its
    // parents (or their owners) and not modal.
    static bool IsOwnedModeless(const QWidget* pFrame, const QWidget* pWindow);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    // Offers the key to the window of pWidget, its receiver, then, when it
    // is unused, to the frame; true when the receiver is not to have it.
    bool Route(QWidget* pWidget, QEvent* pEvent);
    void SendToFrame(const QEvent* pEvent);

    QWidget* m_pFrame;
    bool m_bDelivering = false;
};

} // namespace platform
