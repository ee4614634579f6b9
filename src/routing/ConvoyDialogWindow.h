// What the three convoy dialogs share: a modeless tool window owned by the
// window that opened it, which stays disabled while the dialog is open and
// gets the focus back when it closes. The launch dialog and the manifest
// editor come up where either of them last closed (the first time in the
// bottom-right corner of the owner's client area); the new-manifest dialog
// comes up centred on its owner.
//
// Return or Enter typed where no control takes it presses the dialog's
// default button, when it has one.
//
// Close() closes at once as the close box does: the dialog is forgotten,
// hidden and deleted once the event that closed it has been handled.
#pragma once

#include "platform/win/WinTypes.h"

#include <QWidget>

class CConvoyDialogWindow : public QWidget {
public:
    enum class Placement { kRemembered, kCentred };

    // *ppInstance holds the dialog while it is open.
    CConvoyDialogWindow(HWND hOwner, const char* pszTitle, Placement placement, CConvoyDialogWindow** ppInstance);
    ~CConvoyDialogWindow() override;

    // Sized to its contents, placed, shown, and the owner disabled.
    void ShowOpened();
    void Close();
    HWND GetOwner() const { return m_hOwner; }
    HWND GetHwnd() { return HandleOf(this); }

    // Where the launch dialog and the editor open next; "not set" at start.
    static POINT GetRememberedPosition() { return s_ptRemembered; }
    static void ForgetPosition();

protected:
    // What the dialog does as it closes, before its owner is enabled again.
    virtual void OnClosing() {}
    void closeEvent(QCloseEvent* pEvent) override;
    // Return or Enter that no control took presses the default button, as
    // in any dialog.
    void keyPressEvent(QKeyEvent* pEvent) override;
    static HWND HandleOf(QWidget* pWidget);

private:
    void Forget();

    HWND m_hOwner;
    Placement m_placement;
    CConvoyDialogWindow** m_ppInstance;
    bool m_bClosed = false;

    static POINT s_ptRemembered;
};
