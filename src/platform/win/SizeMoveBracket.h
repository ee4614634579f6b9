// A user's drag of a window as one move: it opens at the drag's first step
// and closes once the window has stood still for a moment. Qt tells of each
// step of a drag and not of its end; a drag the window manager makes for the
// user (its title bar or frame held) is told of as a whole (WindowManagerMove)
// and keeps the bracket open until the user lets go, however still the hand
// stands meanwhile.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace platform {

class SizeMoveBracket : public QObject {
public:
    static constexpr int kSettleMilliseconds = 250;

    // Hears of the window manager's drags of the window; opened and closed
    // are called once each per drag.
    SizeMoveBracket(QWidget* pWindow, std::function<void()> opened, std::function<void()> closed);

    // The user moved or sized the window by a step.
    void NoteStep();
    // Closes a drag in progress at once.
    void Close();
    bool IsOpen() const { return m_bOpen; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Open();

    QWidget* m_pWindow;
    std::function<void()> m_opened;
    std::function<void()> m_closed;
    QTimer m_settle;
    bool m_bOpen = false;
    // The window manager holds the window for the user.
    bool m_bHeld = false;
};

} // namespace platform
