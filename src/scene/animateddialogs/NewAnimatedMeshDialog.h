// The "New Animated Mesh" dialog (963), opened from the selection dialog:
// the author names a new animated-mesh record, its X file and its skinning
// effect (both chosen from "AnimatedMeshes") and its class. A record that
// passes the checks goes to the selection dialog's notify window and both
// dialogs close; the record's file is written when the program ends.
// Modeless, one at a time; main thread only.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

class QWidget;

// The New dialog's window, or null.
HWND GetNewAnimatedMeshDialog();

class CNewAnimatedMeshDialog {
public:
    static constexpr int kDialog = 963;
    static constexpr int kName = 964;
    static constexpr int kMeshFile = 1233;
    static constexpr int kEffectFile = 966;
    static constexpr int kBrowseMesh = 967;
    static constexpr int kBrowseEffect = 968;
    static constexpr int kClass = 1647;
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    // Names are kept to what the program's file names hold.
    static constexpr int kMaxName = 259;

    // Opens the dialog over pSelection, which it disables meanwhile.
    static void Open(QWidget* pSelection);
    // Closes without a record; the selection dialog takes input again.
    static void Close();
    static QWidget* GetWidget() { return s_pDialog; }

    // "OK": the checks in order, each failure in a message box.
    static void OnOk();
    // "...": a file from "AnimatedMeshes" for the mesh or effect field.
    static void BrowseAnimatedMeshFile(int nEdit);
    // The typed name without an ".amp" extension in any case.
    static std::string RecordName(const std::string& typed);

private:
    static std::string Text(int nEdit);
    static void Destroy();

    static QWidget* s_pDialog;
};
