// The modeless "Mesh selection" dialog (267): the user picks a
// mesh-properties record, or registers a new one from an X file, and the
// dialog sends it to the window that opened it (0x811E, wParam 0, lParam
// the record), which makes the object. One dialog at a time, in the top
// right corner of its parent's client area. Main thread only.
#pragma once

#include "platform/win/WinTypes.h"

// Does nothing while the dialog is open.
void ShowMeshSelectionDialog(HWND hParent);
void CloseMeshSelectionDialog();
// The dialog's window, or null while it is closed.
HWND GetMeshSelectionDialog();
// Asks for an X file and sends a new record for it to the parent; a file
// that a record already uses is refused with a message.
void NewMeshFromFile();
