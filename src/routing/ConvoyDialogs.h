// The convoy dialogs as the rest of the program reaches them: "Launch convoy
// on mission", the "Convoy manifest" editor and "New convoy manifest". Each
// is open at most once; the message loop gives messages to whichever is
// open. Main thread only.
#pragma once

#include "platform/win/WinTypes.h"

class CConvoyManifest;

// Opens the launch dialog unless it is open.
void OpenLaunchConvoyDialog(HWND hOwner);
// Nothing when the editor is open on this manifest; open on another, it is
// closed first.
void OpenManifestEditor(CConvoyManifest* pManifest, HWND hOwner);
// The new-manifest dialog, else the editor, else the launch dialog; null
// when none is open.
HWND GetOpenConvoyDialog();
// The editor closes when its manifest is deleted.
void CloseManifestEditorFor(const CConvoyManifest* pManifest);
// Closes all three (the program's clean-up).
void CloseConvoyDialogs();
