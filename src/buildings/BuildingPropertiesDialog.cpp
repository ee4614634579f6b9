/*
 * Runs the single building properties dialog, whose window, pages and building are kept in static
 * members. Open makes the window and Build fills it with four pages, one of them visible at a
 * time. Edits on the pages come back through Changed, which recomputes, rebuilds and redraws as
 * asked. However the window goes, Forget stores the name and clears the pointers, and the other
 * methods take a null pointer as a closed dialog.
 */
#include "buildings/BuildingPropertiesDialog.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/windows/ClearOfReadouts.h"
#include "buildings/Building.h"
#include "buildings/BuildingDialogControls.h"
#include "buildings/BuildingFeaturesPage.h"
#include "buildings/BuildingIntelligencePage.h"
#include "buildings/BuildingLayoutPage.h"
#include "buildings/BuildingStructurePage.h"
#include "editors/MissionPlanner.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "view/Camera.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <initializer_list>

namespace {

constexpr int kDialogId = 408;
constexpr int kTabsId = 1483;
constexpr int kFaceLabelId = 973;
constexpr int kTrianglesId = 1465;
// Texts and ids are indexed by page number, so their order must follow the page constants.
constexpr const char* kTabTexts[CBuildingPropertiesDialog::kPageCount] = {"Structure", "Features", "Layout",
                                                                          "Intelligence"};
constexpr int kPageIds[CBuildingPropertiesDialog::kPageCount] = {392, 409, 410, 430};

// Without a camera the mode counts as 0, the normal view.
int CurrentViewMode()
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    return pCamera ? pCamera->GetViewMode() : 0;
}

// The controls that one rule enables, on one page.
struct Rule {
    // The page is needed besides the id, as ids are not unique across pages: 1387 is on both
    // Structure and Features.
    int nPage;
    std::initializer_list<int> ids;
    bool bEnabled;
};

// Runs a function when its window is closed, before the window goes.
class CloseHook : public QObject {
public:
    // The window becomes the hook's parent, so the hook is deleted with it.
    CloseHook(QObject* pWindow, std::function<void()> onClose) : QObject(pWindow), m_onClose(std::move(onClose))
    {
        pWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Close)
            m_onClose();
        // Lets the event go on, so the window still closes as usual.
        return false;
    }

private:
    std::function<void()> m_onClose;
};

// The count is tested first, because an empty group has no tile to look up.
bool HasLoadedDoorwayOutline(const BldgDesc& d)
{
    return CBuilding::GetTextureCount(CBuilding::kDoorTextures) > 0 &&
           !CBuilding::GetTexture(CBuilding::kDoorTextures, d.DoorTex).Outline.empty();
}

} // namespace

QWidget* CBuildingPropertiesDialog::s_pDialog = nullptr;
QWidget* CBuildingPropertiesDialog::s_pPages[kPageCount] = {};
QTabBar* CBuildingPropertiesDialog::s_pTabs = nullptr;
QLabel* CBuildingPropertiesDialog::s_pFaceLabel = nullptr;
CBuilding* CBuildingPropertiesDialog::s_pBuilding = nullptr;
std::string CBuildingPropertiesDialog::s_strName;
int CBuildingPropertiesDialog::s_nSelectedSide = CBuildingPropertiesDialog::kSidePosY;
POINT CBuildingPropertiesDialog::s_ptLast = platform::kNotPlaced;

void CBuilding::ShowPropertiesDialog()
{
    // A second request for the same building leaves the open dialog alone, with its page and
    // unsaved name.
    if (CBuildingPropertiesDialog::IsOpenFor(this))
        return;
    s_pCurrent = this;
    CBuildingPropertiesDialog::Open(this);
}

void CBuilding::ClosePropertiesDialog() { CBuildingPropertiesDialog::Close(); }

HWND CBuilding::GetFeaturesPageWindow()
{
    return platform::HandleFromWidget(CBuildingPropertiesDialog::GetPage(CBuildingPropertiesDialog::kFeatures));
}

// Shows the dialog for a building, replacing one that is open for another building.
void CBuildingPropertiesDialog::Open(CBuilding* pBuilding)
{
    // Without a widget application buildings are edited without it.
    if (!pBuilding || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (s_pDialog) {
        if (s_pBuilding == pBuilding)
            return;
        // Must come before s_pBuilding changes: closing ends in Forget, which stores the old name
        // in s_pBuilding and then clears it.
        Close();
    }
    s_pBuilding = pBuilding;
    QWidget* parent = platform::WidgetFromHandle(CGameObject::GetMainWindow());
    s_pDialog = new platform::PlaceKeepingWindow(parent, Qt::Tool, &s_ptLast);
    s_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    s_pDialog->setObjectName(QString::number(kDialogId));
    s_pDialog->setWindowTitle("Building Properties");
    Build(parent);
}

// Needs s_pDialog and s_pBuilding set, since the pages and label are made from them.
void CBuildingPropertiesDialog::Build(QWidget* pParent)
{
    auto* layout = new QVBoxLayout(s_pDialog);
    auto* header = new QHBoxLayout;
    s_pTabs = new QTabBar(s_pDialog);
    s_pTabs->setObjectName(QString::number(kTabsId));
    header->addWidget(s_pTabs);
    header->addStretch();
    s_pFaceLabel = buildingdialog::MakeLabel(s_pDialog, kFaceLabelId, CBuilding::GetFaceText(s_pBuilding->GetLastPickedFace()));
    header->addWidget(s_pFaceLabel);
    layout->addLayout(header);
    auto* area = new QGridLayout;
    layout->addLayout(area);
    layout->addStretch();
    // Reset before the layout page is made, as that page starts with its +Y button checked.
    s_nSelectedSide = kSidePosY;
    s_pPages[kStructure] = new CBuildingStructurePage(s_pDialog, s_pBuilding);
    s_pPages[kFeatures] = new CBuildingFeaturesPage(s_pDialog, s_pBuilding);
    s_pPages[kLayout] = new CBuildingLayoutPage(s_pDialog, s_pBuilding);
    s_pPages[kIntelligence] = new CBuildingIntelligencePage(s_pDialog, s_pBuilding);
    for (int i = 0; i < kPageCount; ++i) {
        s_pPages[i]->setObjectName(QString::number(kPageIds[i]));
        s_pPages[i]->hide();
        // All pages share one grid cell; ShowPageOfTab makes one of them visible.
        area->addWidget(s_pPages[i], 0, 0, Qt::AlignTop);
    }
    // Only the intelligence settings are offered outside the normal view.
    const int nFirst = CurrentViewMode() == 0 ? kStructure : kIntelligence;
    // The tab carries its page number, because the two differ when the first pages are left out:
    // outside the normal view tab 0 is the Intelligence page.
    for (int i = nFirst; i < kPageCount; ++i)
        s_pTabs->setTabData(s_pTabs->addTab(platform::ShownText(kTabTexts[i])), i);
    platform::KeepWholeAcrossTabs(s_pTabs);
    // Connected after the tabs are added, since adding the first one already changes the current
    // tab. The first page is shown explicitly below.
    QObject::connect(s_pTabs, &QTabBar::currentChanged, s_pDialog, [](int nTab) { ShowPageOfTab(nTab); });
    // A closed dialog is deleted later: it lets go of its building at once,
    // so that the next opening makes a new one.
    new CloseHook(s_pDialog, [] { Forget(); });
    // Covers a window deleted without a close event, as Close does. The comparison matters when a
    // closed window is deleted later: by then s_pDialog is null or a newer dialog, which must keep
    // its state.
    QObject::connect(s_pDialog, &QObject::destroyed, [dialog = s_pDialog] {
        if (s_pDialog == dialog)
            Forget();
    });
    ShowPageOfTab(0);
    ShowTriangleCount(s_pBuilding);
    // Needs all pages in place, because it looks up controls on them and picks the layout page's
    // editor.
    ApplyEnablingRules();
    static_cast<platform::PlaceKeepingWindow*>(s_pDialog)->MoveToPlace(pParent, readouts::ClearOfMainView);
    s_pDialog->show();
}

// Qt reports -1 when no tab is current, and that is ignored.
void CBuildingPropertiesDialog::ShowPageOfTab(int nTab)
{
    if (!s_pDialog || nTab < 0)
        return;
    const int nPage = s_pTabs->tabData(nTab).toInt();
    for (int i = 0; i < kPageCount; ++i)
        s_pPages[i]->setVisible(i == nPage);
}

void CBuildingPropertiesDialog::Close()
{
    if (!s_pDialog)
        return;
    // The place is read while the window still exists. Deleting it then emits destroyed, which
    // runs Forget.
    s_ptLast = platform::PlaceOf(s_pDialog);
    // At once: a building that takes the dialog over needs it gone.
    delete s_pDialog;
}

// Called with a building that is going away; does nothing unless the dialog shows that one.
void CBuildingPropertiesDialog::OnBuildingDestroyed(CBuilding* pBuilding)
{
    if (!IsOpenFor(pBuilding))
        return;
    // The name would be written into a building on its way out.
    s_pBuilding = nullptr;
    // With the building already cleared, StoreName returns early, but the window and the other
    // pointers still go.
    Close();
}

// Hands the edited name to the building: an empty one as null, a longer one cut to kMaxNameLength.
void CBuildingPropertiesDialog::StoreName()
{
    if (!s_pBuilding)
        return;
    s_pBuilding->SetName(s_strName.empty() ? nullptr : s_strName.substr(0, kMaxNameLength).c_str());
}

void CBuildingPropertiesDialog::Forget()
{
    // First, while the building and name are still set. A second call to Forget finds no building
    // and stores nothing.
    StoreName();
    s_pDialog = nullptr;
    // Goes by reference, so that the array's own entries are cleared and not copies.
    for (QWidget*& page : s_pPages)
        page = nullptr;
    s_pTabs = nullptr;
    s_pFaceLabel = nullptr;
    s_pBuilding = nullptr;
    s_strName.clear();
}

// The side is stored before the repaint, so the editors can draw the new one. Without a layout
// page it is just remembered.
void CBuildingPropertiesDialog::SelectSide(int nSide)
{
    s_nSelectedSide = nSide;
    if (auto* page = static_cast<CBuildingLayoutPage*>(GetPage(kLayout)))
        page->RepaintEditors();
}

void CBuildingPropertiesDialog::ForgetPlace() { s_ptLast = platform::kNotPlaced; }

// Runs the follow-ups asked for by the bits, in an order that matters: heights are computed before
// the mesh is rebuilt, and the mesh is rebuilt before a frame is drawn.
void CBuildingPropertiesDialog::Changed(int nFollowUps)
{
    if (!s_pBuilding)
        return;
    if (nFollowUps & kCompute)
        s_pBuilding->GetDescForEdit().ComputeHeights();
    if (nFollowUps & kRebuild)
        s_pBuilding->Rebuild();
    // SendMessage waits until the message is handled, so the frame request is dealt with before
    // the steps below.
    if (nFollowUps & kFrame)
        if (HWND hMain = CGameObject::GetMainWindow())
            SendMessage(hMain, WM_APP_RENDER_FRAME, 0, 0);
    if (nFollowUps & kPlanner)
        CMissionPlanner::RefreshFor(0);
    if (nFollowUps & kEnable)
        ApplyEnablingRules();
    // Done whatever the bits, since one change can alter values that other controls show.
    for (QWidget* page : s_pPages)
        buildingdialog::ShowValues(page);
}

// Enables or greys out controls from the building's flags, storey count and door tile. It works
// from the current description alone, so it can be run again at any time while the dialog is open.
void CBuildingPropertiesDialog::ApplyEnablingRules()
{
    if (!s_pDialog || !s_pBuilding)
        return;
    const BldgDesc& d = s_pBuilding->GetDesc();
    const bool R = d.Flags & BldgDesc::kRound, E = d.Flags & BldgDesc::kEditWalls, C = d.Flags & BldgDesc::kCornice;
    const int S = d.Stories;
    // An arcade needs flat sides, generated walls and a door tile with an outline, the same
    // conditions GenerateMesh sets for the arcade's floor.
    const bool bArcade = !R && !E && HasLoadedDoorwayOutline(d);
    // Each control is listed once per page; in a second entry the later rule would win. For a
    // round building of three storeys with generated walls, 1420 is enabled, but 1500 is not, as
    // its rule also asks for flat sides.
    const Rule rules[] = {
        {kStructure, {939}, !E},
        {kStructure, {1503}, !R},
        {kStructure, {1424, 1433}, S > 1},
        {kStructure, {1420, 1422, 1443}, S >= 2 && !E},
        {kStructure, {1500, 1501, 1502, 1508, 1499}, S >= 2 && !E && !R},
        {kStructure, {1442}, !E},
        {kStructure, {1495}, !E && !R},
        {kStructure, {1428, 1430, 1434, 1444, 1498}, C},
        {kStructure, {1468}, C && !R},
        {kStructure, {1387, 1494, 1506}, !R && !E},
        {kStructure, {1497, 1496, 1507}, !R},
        {kFeatures, {1470, 1455, 1456, 1457, 1458}, !R},
        {kFeatures, {1387, 1459, 1453, 1460, 1454, 1461}, (d.Flags & 0xF) != 0 && !R},
        {kFeatures, {1471, 1462, 1463, 1466, 1467}, !R},
        // The balcony's colour with its floor tile: there is no balcony to colour without one.
        {kFeatures, {1388, 1469, 1473, 1472, 1076}, (d.Flags & 0xF00) != 0 && !R},
        {kFeatures, {1480, 1475, 1476, 1477, 1478}, bArcade},
        {kFeatures, {1481, 1482}, bArcade && (d.Flags & BldgDesc::kAnyArcade) != 0},
        {kFeatures, {1439, 1446, 1440, 1447, 1445, 1448, 1452, 1449, 1450, 1451}, (d.Flags & BldgDesc::kDome) != 0},
    };
    // An id with no control on its page is skipped.
    for (const Rule& rule : rules)
        for (int id : rule.ids)
            if (auto* control = buildingdialog::Control<QWidget>(s_pPages[rule.nPage], id))
                buildingdialog::EnableWithCaption(control, rule.bEnabled);
    // The layout page changes editors by the same flag that turns off the generated-wall controls.
    static_cast<CBuildingLayoutPage*>(s_pPages[kLayout])->ShowEditorFor(E);
}

// Called by Pick on a hit. A building other than the dialog's, or a face number out of range,
// leaves the label unchanged.
void CBuildingPropertiesDialog::ShowFace(const CBuilding* pBuilding, int nFace)
{
    if (IsOpenFor(pBuilding) && nFace >= 0 && nFace < CBuilding::kFaceCount)
        s_pFaceLabel->setText(platform::ShownText(CBuilding::GetFaceText(nFace)));
}

void CBuildingPropertiesDialog::ShowTriangleCount(const CBuilding* pBuilding)
{
    if (!IsOpenFor(pBuilding))
        return;
    char text[64];
    // Three indices make a triangle, so 36 indices show as 12.
    std::snprintf(text, sizeof text, "Triangles: %d", pBuilding->GetIndexCount() / 3);
    if (auto* label = buildingdialog::Control<QLabel>(s_pPages[kStructure], kTrianglesId))
        label->setText(platform::ShownText(text));
}

// Fills the page again from the flags, if the dialog is open for this building.
void CBuildingPropertiesDialog::ShowIntelligence(const CBuilding* pBuilding)
{
    if (IsOpenFor(pBuilding))
        static_cast<CBuildingIntelligencePage*>(s_pPages[kIntelligence])->Fill();
}
