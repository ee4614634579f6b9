/*
 * Runs a tool window that blocks its owner much as a modal dialog would, but without a message
 * loop of its own. The constructor stores the window in the caller's instance pointer, and
 * ShowOpened then sizes, places and shows it. The close box and direct calls both end in Close,
 * which undoes this once and schedules the deletion.
 */
#include "routing/ConvoyDialogWindow.h"

#include "platform/win/DialogKeys.h"
#include "platform/win/DialogProc.h"
#include "platform/win/FramePlace.h"
#include "platform/win/KeyKeepingDialog.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QCloseEvent>
#include <QKeyEvent>

POINT CConvoyDialogWindow::s_ptRemembered = platform::kNotPlaced;

CConvoyDialogWindow::CConvoyDialogWindow(HWND hOwner, const char* pszTitle, Placement placement,
                                         CConvoyDialogWindow** ppInstance)
    : QWidget(platform::WidgetFromHandle(hOwner), Qt::Tool), m_hOwner(hOwner), m_placement(placement),
      m_ppInstance(ppInstance)
{
    setWindowTitle(platform::ShownText(pszTitle));
    platform::KeepEveryKey(this);
    *m_ppInstance = this;
}

CConvoyDialogWindow::~CConvoyDialogWindow()
{
    // Gone with its owner, without closing: only forget it.
    if (!m_bClosed)
        Forget();
}

HWND CConvoyDialogWindow::HandleOf(QWidget* pWidget) { return platform::HandleFromWidget(pWidget); }

void CConvoyDialogWindow::ForgetPosition() { s_ptRemembered = platform::kNotPlaced; }

void CConvoyDialogWindow::ShowOpened()
{
    adjustSize();
    platform::FitForOpening(this);
    // Placed before it shows, by the frame it will stand in: a window
    // manager places a window shown without a place of its own itself.
    QWidget* owner = platform::WidgetFromHandle(m_hOwner);
    if (m_placement == Placement::kCentred) {
        if (owner) {
            const QRect area = platform::FrameRect(owner);
            const QSize frame = platform::FrameSize(this);
            platform::PlaceFrameTopLeft(this, area.center() - QPoint(frame.width() / 2, frame.height() / 2));
        }
    } else {
        // With neither a remembered place nor an owner, no position is set here.
        if (!platform::IsPlaced(s_ptRemembered) && owner) {
            const QRect client(owner->mapToGlobal(QPoint(0, 0)), owner->size());
            const QSize frame = platform::FrameSize(this);
            // QRect::right() and bottom() name the last pixel inside, hence the + 1: a client area
            // starting at x = 100 and 800 wide has right() = 899, so a 300-wide frame goes to x =
            // 600.
            s_ptRemembered = {client.right() + 1 - frame.width(), client.bottom() + 1 - frame.height()};
        }
        if (platform::IsPlaced(s_ptRemembered))
            platform::MoveToPlace(this, s_ptRemembered);
    }
    show();
    if (owner) {
        owner->setEnabled(false);
        // A disabled owner disables its child windows too; this one stays
        // usable.
        setEnabled(true);
    }
    activateWindow();
}

void CConvoyDialogWindow::Close()
{
    if (m_bClosed)
        return;
    // Set first, so that a nested Close returns at once and the destructor does not call Forget
    // again.
    m_bClosed = true;
    if (m_placement == Placement::kRemembered)
        s_ptRemembered = platform::PlaceOf(this);
    // The instance pointer is cleared before OnClosing, so an override no longer finds this dialog
    // through it.
    Forget();
    OnClosing();
    if (QWidget* owner = platform::WidgetFromHandle(m_hOwner)) {
        // Must precede setFocus, as a disabled widget cannot take the focus.
        owner->setEnabled(true);
        owner->activateWindow();
        owner->setFocus();
    }
    hide();
    // Closing may come from one of the dialog's own buttons.
    deleteLater();
}

void CConvoyDialogWindow::Forget()
{
    platform::SetDialogProc(HandleOf(this), nullptr);
    // The pointer may already hold another dialog, which must stay registered.
    if (*m_ppInstance == this)
        *m_ppInstance = nullptr;
}

void CConvoyDialogWindow::closeEvent(QCloseEvent* pEvent)
{
    // Keeps Qt from hiding the window itself; Close does that in its own order.
    pEvent->ignore();
    Close();
}

void CConvoyDialogWindow::keyPressEvent(QKeyEvent* pEvent)
{
    if (!platform::UseDialogKey(this, pEvent))
        QWidget::keyPressEvent(pEvent);
}
