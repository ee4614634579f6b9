// The "Animated mesh properties" dialog (969): its "Mesh" page edits the
// record of the figure it was opened for, its "Instance" page (made by the
// figure's class) the figure itself. One dialog at a time: opening it for
// another figure replaces it, and it closes with its figure. It opens in
// the bottom-right corner of the main window the first time and where it
// was last closed afterwards. Main thread only.
#pragma once

#include "platform/win/WinTypes.h"

class CAnimatedMeshMeshPage;
class CAnimatedMeshObject;
class QTabBar;
class QWidget;

void ShowAnimatedMeshPropertiesDialog(CAnimatedMeshObject* pObject);
// Closes the dialog when its Instance page shows pObject.
void CloseAnimatedMeshPropertiesDialog(const CAnimatedMeshObject* pObject);
// The figure the dialog shows, or null when it is closed.
CAnimatedMeshObject* GetAnimatedMeshPropertiesObject();

class CAnimatedMeshPropertiesDialog {
public:
    static constexpr int kDialog = 969;
    static constexpr int kTabs = 970;
    static constexpr int kTabMesh = 0;
    static constexpr int kTabInstance = 1;

    static void Open(CAnimatedMeshObject* pObject);
    static void Close();
    static void CloseFor(const CAnimatedMeshObject* pObject);
    static CAnimatedMeshObject* GetObject() { return s_pObject; }

    static QWidget* GetWidget() { return s_pDialog; }
    static QTabBar* GetTabs() { return s_pTabs; }
    static CAnimatedMeshMeshPage* GetMeshPage() { return s_pMeshPage; }
    static QWidget* GetInstancePage() { return s_pInstancePage; }
    // Where the dialog's top-left corner was when it last closed; INT_MAX
    // both ways before the first time.
    static POINT GetLastPosition() { return s_ptLast; }
    static void ForgetLastPosition();

private:
    class Widget;
    static void ShowTab(int nTab);
    static void Place();

    static QWidget* s_pDialog;
    static QTabBar* s_pTabs;
    static CAnimatedMeshMeshPage* s_pMeshPage;
    static QWidget* s_pInstancePage;
    static CAnimatedMeshObject* s_pObject;
    static POINT s_ptLast;
};
