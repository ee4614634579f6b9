// The Qt widget behind a top-level window of ours: it hands every event it
// gets, as the window message it stands for, to the window's procedure.
// Inside the platform layer only; the program sees a window handle.
#pragma once

#include "platform/win/SizeMoveBracket.h"
#include "platform/win/SurfaceChildRouter.h"
#include "platform/win/Windows.h"

#include <QWidget>

#include <optional>

class QDropEvent;
class QWindow;

namespace platform {

class FrameWindow : public QWidget {
public:
    FrameWindow(WNDPROC proc, DWORD style);
    ~FrameWindow() override;

    HWND Handle() { return reinterpret_cast<HWND>(static_cast<QWidget*>(this)); }
    WNDPROC Proc() const { return m_proc; }
    DWORD Style() const { return m_style; }
    DWORD ExStyle() const { return m_exStyle; }
    // Without a caption the window has no frame; topmost keeps it above the
    // others. The rest of a style is kept and given back only.
    void SetStyles(DWORD style, DWORD exStyle);
    // A place the program asks for: the resize it causes is not a user's drag.
    void PlaceAt(const QRect& geometry, bool move, bool size);
    // The same by the outer rectangle, frame included. Before the window is
    // shown the window manager is asked what frame it will put round it; a
    // frame it does not tell is taken off the client area when it comes.
    void PlaceFrameAt(const QRect& outer);
    // The outer rectangle: the frame round a shown window, the frame the
    // window manager promised round one not shown yet.
    QRect OuterGeometry() const;
    // Asks the procedure for the smallest size and keeps the window above it.
    void ApplyMinimumSize();
    // The surface the 3-D device presents to (null without OpenGL).
    QWindow* Surface() const { return m_surface; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
    // The frame's room round the client area: none while not shown or
    // not framed.
    QMargins FrameMargins() const;
    // The frame the window manager will put round the window when it is
    // shown, if it tells; nothing once shown.
    std::optional<QMargins> PromisedFrame();
    // The frame a platform without a window manager puts round its windows.
    std::optional<QMargins> OwnPlatformFrame();
    void FitClientIntoOuterSize();
    void PlaceClientAt(const QRect& client);
    WPARAM SizeKind() const;
    bool HandleInput(QEvent* e);
    bool HandleDrop(QDropEvent* e);

    WNDPROC m_proc;
    DWORD m_style;
    DWORD m_exStyle = 0;
    QWindow* m_surface = nullptr;
    QWidget* m_container = nullptr;
    SurfaceChildRouter* m_pChildRouter = nullptr;
    // A user's drag: WM_ENTERSIZEMOVE at its start, WM_EXITSIZEMOVE at its end.
    SizeMoveBracket m_drag;
    QSize m_requestedSize;
    // The outer size asked for by PlaceFrameAt while the frame was unknown.
    QSize m_outerSize;
    // The client size that gave the frame its room, until it arrives.
    QSize m_frameFitSize;
    // The window manager's answer, asked once, before the window is shown.
    bool m_frameAsked = false;
    std::optional<QMargins> m_promisedFrame;
    QPoint m_requestedPos;
};

} // namespace platform
