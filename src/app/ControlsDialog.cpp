/*
 * Shows at most one controls dialog at a time. s_pDialog doubles as the open flag: Open sets it,
 * and the destroyed handler clears it and tells the owner, so the button, Close and the window's
 * own close box all end there.
 */
#include "app/ControlsDialog.h"

#include "app/AppMessages.h"
#include "app/MessageService.h"
#include "platform/win/Window.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

QWidget* CControlsDialog::s_pDialog = nullptr;
HWND CControlsDialog::s_hOwner = nullptr;

void CControlsDialog::Open(HWND hOwner)
{
    if (s_pDialog)
        return;
    s_hOwner = hOwner;
    // Without a parent: the owner is disabled while the dialog is open, and
    // a disabled parent would disable the dialog too.
    s_pDialog = new QWidget(nullptr, Qt::Dialog);
    s_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    s_pDialog->setWindowTitle("Configure controls");
    auto* layout = new QVBoxLayout(s_pDialog);
    auto* close = new QPushButton("Close", s_pDialog);
    layout->addWidget(close);
    QObject::connect(close, &QPushButton::clicked, s_pDialog, [] { Close(); });
    QObject::connect(s_pDialog, &QObject::destroyed, [] {
        // Cleared before the message goes out, so the owner is told only once the dialog counts as
        // closed.
        s_pDialog = nullptr;
        SendMessage(s_hOwner, WM_APP_CONTROLS_CLOSED, 0, 0);
    });
    s_pDialog->show();
}

void CControlsDialog::Close()
{
    // Qt deletes the widget later, from the event loop; until then GetDialog still returns it and
    // Open does nothing.
    if (s_pDialog)
        s_pDialog->close();
}

HWND CControlsDialog::GetDialog() { return s_pDialog ? platform::HandleFromWidget(s_pDialog) : nullptr; }
