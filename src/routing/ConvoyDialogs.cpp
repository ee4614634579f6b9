// The convoy dialogs' entry points that concern more than one of them.
#include "routing/ConvoyDialogs.h"

#include "routing/LaunchConvoyDialog.h"
#include "routing/ManifestEditor.h"
#include "routing/NewManifestDialog.h"

void OpenLaunchConvoyDialog(HWND hOwner) { CLaunchConvoyDialog::Open(hOwner); }

HWND GetOpenConvoyDialog()
{
    if (CNewManifestDialog* dialog = CNewManifestDialog::Get())
        return dialog->GetHwnd();
    if (CManifestEditor* editor = CManifestEditor::Get())
        return editor->GetHwnd();
    if (CLaunchConvoyDialog* dialog = CLaunchConvoyDialog::Get())
        return dialog->GetHwnd();
    return nullptr;
}

void CloseConvoyDialogs()
{
    // The innermost first, so that each gives its owner back in turn.
    if (CNewManifestDialog* dialog = CNewManifestDialog::Get())
        dialog->Close();
    if (CManifestEditor* editor = CManifestEditor::Get())
        editor->Close();
    if (CLaunchConvoyDialog* dialog = CLaunchConvoyDialog::Get())
        dialog->Close();
}
