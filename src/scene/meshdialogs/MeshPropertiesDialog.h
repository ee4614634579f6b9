// The modeless "Mesh properties" dialog (442): for one mesh object or ground
// vehicle it edits the mesh-properties record the object was made from, on
// four pages (Appearance, Position, Physics, LOD), together with the
// object's orientation, height above the ground and opacity. Every change
// goes into the record at once and reaches its file at the end of the run.
//
// At most one dialog exists. It opens at the bottom right of its parent the
// first time in a run, later where the last one was closed. The object
// points back to its open dialog; deleting the object deletes the dialog.
// The dialog's window is always destroyed after the handler that closed it
// has returned, since a page's own click may replace the object it shows.
// Main thread only.
#pragma once

#include "platform/win/WinTypes.h"
#include "scene/meshdialogs/MeshLodPage.h"

class CAxisControl;
class CMesh;
class CMeshObject;
class CMeshProperties;
class QStackedWidget;
class QTabBar;
class QWidget;

class CMeshPropertiesDialog {
public:
    static constexpr int kPageAppearance = 0;
    static constexpr int kPagePosition = 1;
    static constexpr int kPagePhysics = 2;
    static constexpr int kPageLod = 3;
    static constexpr int kPageCount = 4;

    // The dialog for pObject: the open one when it already edits pObject;
    // otherwise the open one is deleted and a new one made, except for a
    // vehicle that drives a race course, which gets none (null). A dialog
    // disabled by a dialog of its own stays as it is.
    static CMeshPropertiesDialog* Open(HWND hParent, CMeshObject* pObject);
    static void Close();
    static bool IsOpen() { return s_pOpen != nullptr; }
    static CMeshPropertiesDialog* GetOpen() { return s_pOpen; }
    // The next dialog is placed as the first of a run.
    static void ForgetPosition();

    // What the edited object calls after it moved or turned.
    void Refresh();
    void RefreshAltitude();
    // The object is going away: the dialog forgets it and is deleted.
    void OnObjectDeleted();

    // The record's flags that its (new) Class implies.
    static void ApplyClassFlagDefaults(CMeshProperties* pProperties);
    // Replace the edited object by a mesh object or a vehicle in its place.
    // Either deletes the old object, and with it this dialog: the caller
    // must not touch the dialog afterwards.
    void ConvertToMeshObject();
    void ConvertToVehicle();

    // The level of detail the LOD page selects, and the override flag,
    // which outlives the dialog; the mesh draws that level while a dialog
    // is open with the override on.
    static int GetSelectedLod() { return s_nSelectedLod; }
    static void SetSelectedLod(int nLod);
    static bool GetLodOverride() { return s_bLodOverride; }
    static void SetLodOverride(bool bOn);

    CMeshObject* GetObject() const { return m_pObject; }
    CMesh* GetMesh() const { return m_pMesh; }
    CMeshProperties* GetProperties() const { return m_pProperties; }
    HWND GetParent() const { return m_hParent; }
    HWND GetWindow() const;
    QWidget* GetPage(int nPage) const { return m_pPage[nPage]; }
    QTabBar* GetTabBar() const { return m_pTabs; }
    CAxisControl* GetAxisControl() const { return m_pAxisControl; }
    void SetAxisControl(CAxisControl* pControl) { m_pAxisControl = pControl; }
    // The LOD page's open-file dialog: the chosen file's name without its
    // folder into pszName; false when cancelled.
    static bool ChooseModelFile(HWND hOwner, CMeshLodPage::FileKind kind, char* pszName, int nSize);
    // Tells the mission planner's map that the object changed.
    static void RefreshPlanner();

    // The window's messages: the edited object's query (0x8132), the
    // close command.
    LRESULT OnMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The window moved by the user: the view behind it is redrawn.
    void OnMoved();
    void RememberPosition();

private:
    CMeshPropertiesDialog(HWND hParent, CMeshObject* pObject);
    ~CMeshPropertiesDialog();
    void CreatePages();
    void ShowPage(int nPage);
    void Place();
    // Hands the override to the meshes: on only while a dialog is open.
    static void PublishLodOverride();

    QWidget* m_pWindow = nullptr;
    QTabBar* m_pTabs = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QWidget* m_pPage[kPageCount] = {};
    HWND m_hParent;
    CMesh* m_pMesh;
    CMeshObject* m_pObject;
    CMeshProperties* m_pProperties;
    CAxisControl* m_pAxisControl = nullptr;

    static CMeshPropertiesDialog* s_pOpen;
    static POINT s_ptLast;
    static int s_nSelectedLod;
    static bool s_bLodOverride;
};
