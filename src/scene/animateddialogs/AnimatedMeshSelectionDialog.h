// The "Animated mesh selection" dialog (114): the author picks an
// animated-mesh record, all of them or only the walking characters', and
// has a figure made from it: a walking character at the pivot marker, or
// any other figure by the window that opened the dialog, which receives the
// record as WM_APP_ANIMATED_MESH_CHOSEN. "New..." opens the dialog that
// makes a new record. Modeless, one at a time; main thread only.
#pragma once

#include "platform/win/WinTypes.h"

class CAnimatedMeshProperties;
class QWidget;

// Opens the dialog unless it is open; hNotify receives the chosen record.
void ShowAnimatedMeshSelectionDialog(HWND hNotify);

class CAnimatedMeshSelectionDialog {
public:
    // The controls, by the dialog's own numbers (their widgets' object names).
    static constexpr int kDialog = 114;
    static constexpr int kList = 1200;
    static constexpr int kCreate = 1201;
    static constexpr int kCancel = 1202;
    static constexpr int kNew = 1214;
    static constexpr int kAll = 1523;
    static constexpr int kTiny = 902;
    // The record Class of walking characters.
    static constexpr int kTinyClass = 15;

    static void Show(HWND hNotify);
    static void Close();
    static QWidget* GetWidget() { return s_pDialog; }
    static HWND GetNotifyWindow() { return s_hNotify; }

    // Lists the records of the checked type, enables "Create" when there
    // is one and selects the first.
    static void FillAnimatedMeshList();
    // "Create" or a double-click: the selected record's figure, then the
    // dialog closes. Without a selection nothing happens.
    static void CreateSelected();
    // The New dialog made pRecord: it goes to the notify window and the
    // dialog closes.
    static void OnRecordMade(CAnimatedMeshProperties* pRecord);

private:
    static bool IsTinyChecked();
    static void PlaceAtNotifyWindow();

    static QWidget* s_pDialog;
    static HWND s_hNotify;
};
