/*
 * Runs the single open mesh-properties dialog and ties its lifetime to the object it edits. Open
 * builds the window, the tab bar and the four pages, and sets the object's back pointer; closing,
 * a close message or the object's deletion all end in the destructor, which clears the shared open
 * pointer and leaves the window to Qt's deferred deletion. Because the window outlives the dialog
 * for a moment, the window's callbacks look the dialog up through GetOpen rather than keep a
 * pointer. The last position, selected level and override flag are static and are shared by
 * successive dialogs.
 */
#include "scene/meshdialogs/MeshPropertiesDialog.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/windows/DialogPlacement.h"
#include "app/windows/UserMovedWindow.h"
#include "editors/MissionPlanner.h"
#include "platform/win/DialogProc.h"
#include "platform/win/FileDialog.h"
#include "platform/win/FramePlace.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "scene/meshdialogs/MeshAppearancePage.h"
#include "scene/meshdialogs/MeshLodPage.h"
#include "scene/meshdialogs/MeshPhysicsPage.h"
#include "scene/meshdialogs/MeshPositionPage.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "vehicles/Vehicle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>

#include <climits>
#include <cstring>

namespace {

constexpr int kPropertiesDialogId = 442;
constexpr int kTabControlId = 1541;

LRESULT MeshPropertiesProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Looked up for each message, since the window can still receive some between the dialog's
    // deletion and its own; those get 0.
    CMeshPropertiesDialog* dialog = CMeshPropertiesDialog::GetOpen();
    return dialog ? dialog->OnMessage(uMsg, wParam, lParam) : 0;
}

// The dialog's window. Its close box closes the dialog; a move by the user
// asks the parent to redraw what the window uncovered.
class MeshPropertiesWindow : public CUserMovedWindow {
public:
    explicit MeshPropertiesWindow(QWidget* pParent) : CUserMovedWindow(pParent, Qt::Tool)
    {
        setWindowTitle("Mesh properties");
        setObjectName(QString::number(kPropertiesDialogId));
        platform::SetDialogProc(platform::HandleFromWidget(this), &MeshPropertiesProc);
    }
    // Detaches the procedure while the window still has its handle.
    ~MeshPropertiesWindow() override { platform::SetDialogProc(platform::HandleFromWidget(this), nullptr); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The dialog object goes now; the window follows once Qt is done
        // with this event.
        event->ignore();
        // Runs the dialog's destructor, which only hides this window and queues its deletion, so
        // the window still exists when this handler returns.
        CMeshPropertiesDialog::Close();
    }
    void OnUserMoved() override
    {
        if (CMeshPropertiesDialog* dialog = CMeshPropertiesDialog::GetOpen())
            dialog->OnMoved();
    }
};

} // namespace

// Set inside the constructor and cleared in the destructor, so Close needs no assignment after its
// delete.
CMeshPropertiesDialog* CMeshPropertiesDialog::s_pOpen = nullptr;
// Not placed yet in this run.
POINT CMeshPropertiesDialog::s_ptLast = {INT_MAX, INT_MAX};
// Goes back to 0 with each new dialog, while the override flag below keeps its value.
int CMeshPropertiesDialog::s_nSelectedLod = 0;
bool CMeshPropertiesDialog::s_bLodOverride = false;

CMeshPropertiesDialog* CMeshPropertiesDialog::Open(HWND hParent, CMeshObject* pObject)
{
    if (s_pOpen && s_pOpen->m_pObject == pObject)
        return s_pOpen;
    // Disabled, it belongs to a dialog of its own (the driving-dynamics
    // editor), which needs it and its object until it closes.
    if (s_pOpen && !s_pOpen->m_pWindow->isEnabled())
        return s_pOpen;
    // Comes before the checks below, so a request that ends in null has still closed the dialog of
    // the previous object.
    Close();
    if (!pObject || !pObject->GetProperties())
        return nullptr;
    if (pObject->GetType() == OBJTYPE_VEHICLE) {
        // Checked by type first: other classes may report the same code.
        auto* vehicle = dynamic_cast<CVehicle*>(pObject);
        // A vehicle with a race course gets no dialog.
        if (vehicle && vehicle->GetRaceCourse())
            return nullptr;
    }
    // Without a widget application there is nothing to show it in.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    s_pOpen = new CMeshPropertiesDialog(hParent, pObject);
    // Needed again here because the constructor has reset the selected level and made s_pOpen
    // non-null, and both go into the published value.
    PublishLodOverride();
    return s_pOpen;
}

void CMeshPropertiesDialog::Close() { delete s_pOpen; }

void CMeshPropertiesDialog::ForgetPosition() { s_ptLast = {INT_MAX, INT_MAX}; }

CMeshPropertiesDialog::CMeshPropertiesDialog(HWND hParent, CMeshObject* pObject)
    : m_hParent(hParent), m_pMesh(pObject->GetMesh()), m_pObject(pObject), m_pProperties(pObject->GetProperties())
{
    // From here on the object can call Refresh or RefreshAltitude, even before the pages exist;
    // those methods test the page slot for null.
    pObject->SetPropertiesDialog(this);
    // Set before the pages exist: the LOD page shows it from the start.
    s_nSelectedLod = 0;
    auto* window = new MeshPropertiesWindow(platform::WidgetFromHandle(hParent));
    m_pWindow = window;
    auto* layout = new QVBoxLayout(window);
    m_pTabs = new QTabBar(window);
    m_pTabs->setObjectName(QString::number(kTabControlId));
    for (const char* tab : {"Appearance", "Position", "Physics", "LOD"})
        m_pTabs->addTab(platform::ShownText(tab));
    layout->addWidget(m_pTabs);
    // Set before CreatePages so that GetOpen already answers while the pages are being built.
    s_pOpen = this;
    CreatePages();
    // One stack for the pages: the window takes the size of the largest and
    // keeps it on every tab.
    m_pStack = new QStackedWidget(window);
    for (QWidget* page : m_pPage)
        m_pStack->addWidget(page);
    layout->addWidget(m_pStack);
    // Connected only after the tabs are added, because adding the first one changes the current
    // tab while m_pStack is still null. The tab's index is used directly as the page index, so the
    // order of the labels must match the kPage constants.
    QObject::connect(m_pTabs, &QTabBar::currentChanged, window, [](int nTab) {
        if (s_pOpen)
            s_pOpen->ShowPage(nTab);
    });
    ShowPage(kPageAppearance);
    Place();
    window->show();
}

void CMeshPropertiesDialog::CreatePages()
{
    m_pPage[kPageAppearance] = new CMeshAppearancePage(m_pWindow, this);
    m_pPage[kPagePosition] = new CMeshPositionPage(m_pWindow, this);
    m_pPage[kPagePhysics] = new CMeshPhysicsPage(m_pWindow, this);
    m_pPage[kPageLod] = new CMeshLodPage(m_pWindow, this);
}

void CMeshPropertiesDialog::ShowPage(int nPage)
{
    // The range check matters because a tab bar reports -1 when it has no current tab.
    if (nPage >= 0 && nPage < kPageCount)
        m_pStack->setCurrentWidget(m_pPage[nPage]);
}

void CMeshPropertiesDialog::Place()
{
    // The size has to be settled first, since the bottom right placement depends on it.
    m_pWindow->adjustSize();
    platform::FitForOpening(m_pWindow);
    // INT_MAX in x alone marks a position not chosen yet. Without a parent widget the window stays
    // where the system puts it, and the marker remains until the destructor records the real
    // position.
    if (s_ptLast.x == INT_MAX) {
        const QWidget* parent = platform::WidgetFromHandle(m_hParent);
        if (!parent)
            return;
        s_ptLast = BottomRightPlacement(parent, m_pWindow);
    }
    platform::MoveToPlace(m_pWindow, s_ptLast);
}

CMeshPropertiesDialog::~CMeshPropertiesDialog()
{
    // Null when OnObjectDeleted started this: the object is then being destroyed and must not be
    // called back.
    if (m_pObject)
        m_pObject->SetPropertiesDialog(nullptr);
    // Read while the window is still shown, before the hide below.
    RememberPosition();
    s_pOpen = nullptr;
    // With s_pOpen now null this turns the override off for the meshes but leaves s_bLodOverride
    // as it was, so the next dialog brings it back.
    PublishLodOverride();
    // Pages hold the axis control, which dies with its window.
    m_pAxisControl = nullptr;
    m_pWindow->hide();
    // Later, never inside the handler that asked for it: a page's click
    // may have started this.
    m_pWindow->deleteLater();
}

void CMeshPropertiesDialog::RememberPosition()
{
    const QPoint at = platform::FrameTopLeft(m_pWindow);
    s_ptLast = {at.x(), at.y()};
}

HWND CMeshPropertiesDialog::GetWindow() const { return platform::HandleFromWidget(m_pWindow); }

void CMeshPropertiesDialog::OnMoved()
{
    // Sent, not posted, so the parent has handled the redraw before the move handler returns.
    if (m_hParent)
        SendMessage(m_hParent, WM_APP_RENDER_FRAME, 0, 0);
}

LRESULT CMeshPropertiesDialog::OnMessage(UINT uMsg, WPARAM wParam, LPARAM)
{
    switch (uMsg) {
    case WM_APP_QUERY_VEHICLE:
        // wParam is the address of the sender's own CMeshObject pointer, which receives the edited
        // object; 1 tells the sender that it was filled in.
        if (!wParam)
            return 0;
        *reinterpret_cast<CMeshObject**>(wParam) = m_pObject;
        return 1;
    // Close deletes this dialog, so nothing after it may use a member.
    case WM_CLOSE: Close(); return 0;
    default: return 0;
    }
}

void CMeshPropertiesDialog::Refresh()
{
    // The cast relies on CreatePages putting a CMeshPositionPage in this slot.
    if (m_pPage[kPagePosition])
        static_cast<CMeshPositionPage*>(m_pPage[kPagePosition])->RedrawAxes();
}

void CMeshPropertiesDialog::RefreshAltitude()
{
    if (m_pPage[kPagePosition])
        static_cast<CMeshPositionPage*>(m_pPage[kPagePosition])->RefreshAltitude();
}

void CMeshPropertiesDialog::OnObjectDeleted()
{
    // Cleared first so that the destructor skips its call back into the object.
    m_pObject = nullptr;
    delete this;
}

void CMeshPropertiesDialog::ApplyClassFlagDefaults(CMeshProperties* pProperties)
{
    constexpr DWORD kMeshObjectClears = CMeshProperties::kExhaustHeadlights | CMeshProperties::kParticipatesInCollisions
                                        | CMeshProperties::kReactsToCollisions | CMeshProperties::kTakesDamage
                                        | CMeshProperties::kSpecularityMud;
    constexpr DWORD kVehicleClears =
        CMeshProperties::kChameleon | CMeshProperties::kTakesDamage | CMeshProperties::kAttractModeProp;
    constexpr DWORD kVehicleSets = CMeshProperties::kParticipatesInCollisions | CMeshProperties::kReactsToCollisions;
    constexpr DWORD kOtherClears = CMeshProperties::kParticipatesInCollisions | CMeshProperties::kReactsToCollisions
                                   | CMeshProperties::kTakesDamage | CMeshProperties::kChameleon
                                   | CMeshProperties::kDefaultVehicle | CMeshProperties::kExhaustHeadlights
                                   | CMeshProperties::kSpecularityMud | CMeshProperties::kAttractModeProp;
    // A reference into the record, so each case edits the flags in place and bits it doesn't name
    // keep their value. A mesh object keeps kChameleon, for example, whereas a vehicle loses it
    // and gains both collision flags.
    DWORD& flags = pProperties->m_dwFlags;
    switch (pProperties->GetClass()) {
    case OBJTYPE_MESHOBJECT: flags &= ~kMeshObjectClears; break;
    case OBJTYPE_VEHICLE:
    case OBJTYPE_DYNAMICCONVOYVEHICLE: flags = (flags & ~kVehicleClears) | kVehicleSets; break;
    default: flags &= ~kOtherClears; break;
    }
}

void CMeshPropertiesDialog::ConvertToMeshObject()
{
    // The record is changed while the dialog still exists; once the old object is deleted,
    // m_pProperties may no longer be read.
    m_pProperties->m_dwFlags &= ~(CMeshProperties::kParticipatesInCollisions | CMeshProperties::kReactsToCollisions
                                  | CMeshProperties::kTakesDamage);
    CMeshObject* old = m_pObject;
    m_pObject = new CMeshObject(old);
    // The old object still points here: deleting it deletes this dialog.
    delete old;
    // Static, so it can still be called although this dialog is gone by now.
    RefreshPlanner();
}

void CMeshPropertiesDialog::ConvertToVehicle()
{
    DWORD& flags = m_pProperties->m_dwFlags;
    flags = (flags | CMeshProperties::kReactsToCollisions | CMeshProperties::kParticipatesInCollisions)
            & ~CMeshProperties::kTakesDamage;
    CMeshObject* old = m_pObject;
    // The new vehicle is built from the old object, which therefore has to live until the
    // constructor has returned.
    m_pObject = new CVehicle(old);
    delete old;
    RefreshPlanner();
}

void CMeshPropertiesDialog::RefreshPlanner() { CMissionPlanner::Refresh(); }

void CMeshPropertiesDialog::SetSelectedLod(int nLod)
{
    // Clamps to 0 through kLodCount - 1: -1 becomes 0 and kLodCount becomes the last level.
    s_nSelectedLod = nLod < 0 ? 0 : nLod >= CMesh::kLodCount ? CMesh::kLodCount - 1 : nLod;
    PublishLodOverride();
}

void CMeshPropertiesDialog::SetLodOverride(bool bOn)
{
    s_bLodOverride = bOn;
    PublishLodOverride();
}

void CMeshPropertiesDialog::PublishLodOverride()
{
    // Every change to the open pointer, the level or the flag must be followed by this call, as
    // the meshes see only what is handed over here.
    CMesh::SetLodOverride(s_pOpen && s_bLodOverride, s_nSelectedLod);
}

bool CMeshPropertiesDialog::ChooseModelFile(HWND hOwner, CMeshLodPage::FileKind kind, char* pszName, int nSize)
{
    using Kind = CMeshLodPage::FileKind;
    // Each filter ends with the extra NUL the dialog looks for.
    static const char kModelFilter[] = ".X file (*.X)\0*.X\0";
    static const char kNormalMapFilter[] = ".tga file (*.tga)\0*.tga\0";
    const bool normalMap = kind == Kind::NormalMap;
    char path[MAX_PATH] = "";
    char name[MAX_PATH] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hOwner;
    ofn.lpstrFilter = normalMap ? kNormalMapFilter : kModelFilter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrFileTitle = name;
    ofn.nMaxFileTitle = sizeof name;
    ofn.lpstrTitle = kind == Kind::LodModel ? "Set LOD Model" : kind == Kind::ShadowModel ? "Set shadow Model"
                                                                                          : "Set Normal Map";
    // OFN_NOCHANGEDIR keeps browsing from altering the process's current folder, on which relative
    // paths depend.
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    ofn.lpstrDefExt = normalMap ? "tga" : "X";
    // On cancel the caller's buffer is left untouched.
    if (!GetOpenFileName(&ofn) || !name[0])
        return false;
    // nSize must be at least 1. A longer name is cut to fit: with nSize 8, "truck01.x" arrives as
    // "truck01".
    std::strncpy(pszName, name, size_t(nSize) - 1);
    pszName[nSize - 1] = '\0';
    return true;
}
