// No window outlives the window it was opened from. Every dialog and tool
// window the program opens, opened from each window that opens it (the main
// window, the mission planner, the terrain editor), meets every way that
// window or what it shows can go: the program's exit, a terrain opened (the
// planner made anew, the old one deleted with the scene it edits), the
// terrain editor closed, the scene reloaded (as the wheelchair round does at
// its end). Each window is then closed with its opener or still usable, and
// the run ends through the close path with the settings written. Under the
// sanitizers no freed window is touched on the way: a dialog that still used
// the window its opener's end deleted stops the test there.
//
// The members: the tables of openers the dialogs' key and opening tests use
// (every window a command, an object or another dialog opens), and the
// windows the planner and the terrain editor open with their own window as
// owner, as their code passes it (GetHwnd() in the planner's commands and
// tools, m_hWnd in the terrain editor's).
#include "TalvexFixture.h"

#include "app/services/AppMessages.h"
#include "app/services/EditOptionsDialog.h"
#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "app/shell/gui/BoxVehicle.h"
#include "app/shell/gui/DialogOpeners.h"
#include "editors/MissionPlanner.h"
#include "editors/ProfileCurveDialog.h"
#include "editors/TerrainEditor.h"
#include "environment/Cloud.h"
#include "environment/LightingManager.h"
#include "mission/Mission.h"
#include "mission/MissionPropertiesDialog.h"
#include "mission/Waypoint.h"
#include "platform/registry/Registry.h"
#include "scene/animateddialogs/AnimatedMeshSelectionDialog.h"
#include "scene/animateddialogs/NewAnimatedMeshDialog.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshdialogs/MeshSelectionDialog.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"
#include "semgen/SemWriter.h"
#include "support/DialogFit.h"
#include "support/MapImage.h"
#include "vehicles/Vehicle.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace openerend {

using dialogopening::DialogCase;

namespace {

constexpr int kPlemwick = 0, kBrelmora = 1;
constexpr float kMiddle = 32.0f;

HWND Planner() { return CMissionPlanner::GetHwnd(); }

void PlannerCommand(int nCommand) { SendMessage(Planner(), WM_COMMAND, WPARAM(nCommand), 0); }

// An object selected on the planner's map, and its "Properties..." there.
void PlannerProperties(CGameObject* pObject)
{
    CGameObject::SetSelected(pObject);
    PlannerCommand(CMissionPlanner::kCmdProperties);
}

// The hut of the user's steps: a plain mesh object, which the planner's
// end deletes with the scene it edits.
void MeshObjectFromPlanner(CTalvex&) { PlannerProperties(shelltest::BoxMeshObject()); }

// The racing game's truck from the Course Editor: a vehicle, which outlives
// the planner.
void VehicleFromPlanner(CTalvex&) { PlannerProperties(shelltest::BoxVehicle()); }

void DrivingDynamicsFromPlanner(CTalvex& app)
{
    VehicleFromPlanner(app);
    dialogopening::PressDrivingDynamics(CMeshPropertiesDialog::GetOpen());
}

template <int kType>
void WaypointFromPlanner(CTalvex&)
{
    auto* mission = new CMission;
    mission->SetMissionType(kType);
    new CWaypoint(kMiddle - 10, kMiddle, mission);
    new CWaypoint(kMiddle + 10, kMiddle, mission);
    CMission::MakeCurrent(mission);
    PlannerProperties(mission->GetFirstWaypoint());
}

void EditOptionsFromPlanner(CTalvex&) { PlannerCommand(CMissionPlanner::kCmdEditOptions); }

void CloudFromPlanner(CTalvex&)
{
    const D3DXVECTOR3 at(kMiddle, kMiddle, 0.0f);
    CCloud::ShowCreateDialog(Planner(), &at);
}

void MeshSelectionFromPlanner(CTalvex&) { ShowMeshSelectionDialog(Planner()); }

void AnimatedMeshSelectionFromPlanner(CTalvex&) { ShowAnimatedMeshSelectionDialog(Planner()); }

void NewAnimatedMeshFromPlanner(CTalvex& app)
{
    AnimatedMeshSelectionFromPlanner(app);
    if (QWidget* selection = CAnimatedMeshSelectionDialog::GetWidget())
        if (auto* button = selection->findChild<QPushButton*>(QString::number(CAnimatedMeshSelectionDialog::kNew)))
            button->click();
}

// The terrain editor shown over the planner, and its profile curve.
void ProfileCurveFromTerrainEditor(CTalvex&)
{
    PlannerCommand(CMissionPlanner::kCmdEditTerrain);
    CProfileCurveDialog::Create(CMissionPlanner::GetTerrainEditorHwnd());
}

void ClosePlannerDialogs()
{
    CMeshPropertiesDialog::Close();
    CMissionPropertiesDialog::Close();
    CCloud::CloseCreateDialog();
    CAnimatedMeshSelectionDialog::Close();
    CNewAnimatedMeshDialog::Close();
    CProfileCurveDialog::Destroy();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CMeshProperties::DeleteAll();
}

const std::vector<DialogCase>& DialogsOfEditors()
{
    static const std::vector<DialogCase> kDialogs = {
        {"PlannerMeshProperties", kBrelmora, MeshObjectFromPlanner, ClosePlannerDialogs},
        {"CourseEditorVehicleProperties", kPlemwick, VehicleFromPlanner, ClosePlannerDialogs},
        {"CourseEditorDrivingDynamics", kPlemwick, DrivingDynamicsFromPlanner, ClosePlannerDialogs},
        {"PlannerUavWaypointProperties", kBrelmora, WaypointFromPlanner<CMission::kTypeUav>, ClosePlannerDialogs},
        {"PlannerCasWaypointProperties", kBrelmora, WaypointFromPlanner<CMission::kTypeCas>, ClosePlannerDialogs},
        {"PlannerConvoyWaypointProperties", kBrelmora, WaypointFromPlanner<CMission::kTypeConvoy>,
         ClosePlannerDialogs},
        {"PlannerEditOptions", kBrelmora, EditOptionsFromPlanner, ClosePlannerDialogs},
        {"PlannerNewCloud", kBrelmora, CloudFromPlanner, ClosePlannerDialogs},
        {"PlannerMeshSelection", kBrelmora, MeshSelectionFromPlanner, ClosePlannerDialogs},
        {"PlannerAnimatedMeshSelection", kBrelmora, AnimatedMeshSelectionFromPlanner, ClosePlannerDialogs},
        {"PlannerNewAnimatedMesh", kBrelmora, NewAnimatedMeshFromPlanner, ClosePlannerDialogs},
        {"TerrainEditorProfileCurve", kBrelmora, ProfileCurveFromTerrainEditor, ClosePlannerDialogs},
    };
    return kDialogs;
}

// How the opener, or the scene the window shows a part of, goes before the
// program's exit; the exit itself ends every case.
enum class End { kExit, kTerrainOpened, kTerrainEditorClosed, kSceneReloaded };

const char* NameOf(End end)
{
    switch (end) {
    case End::kExit: return "Exit";
    case End::kTerrainOpened: return "TerrainOpened";
    case End::kTerrainEditorClosed: return "TerrainEditorClosed";
    case End::kSceneReloaded: return "SceneReloaded";
    }
    return "";
}

// In two halves, so that each table's rows run in two processes side by side.
// The terrain editor's close only hides it, which reaches no window but the
// planner's and its own: the main window's windows meet the other three.
const std::vector<End> kExitAndTerrain = {End::kExit, End::kTerrainOpened};
const std::vector<End> kEditorAndScene = {End::kTerrainEditorClosed, End::kSceneReloaded};
const std::vector<End> kScene = {End::kSceneReloaded};

struct EndCase {
    DialogCase window;
    End end;
};

void PrintTo(const EndCase& row, std::ostream* out) { *out << row.window.name << " " << NameOf(row.end); }

std::string RowName(const testing::TestParamInfo<EndCase>& info)
{
    return std::string(info.param.window.name) + "_" + NameOf(info.param.end);
}

std::vector<EndCase> Rows(const std::vector<const std::vector<DialogCase>*>& tables, const std::vector<End>& ends)
{
    std::vector<EndCase> rows;
    for (const auto* table : tables)
        for (const DialogCase& window : *table)
            for (End end : ends)
                rows.push_back({window, end});
    return rows;
}

// The main window's dialogs with the scene reloaded, and the planner's and
// the terrain editor's windows with the editor closed as well.
std::vector<EndCase> DialogsAndEditorsRows()
{
    std::vector<EndCase> rows = Rows({&dialogopening::DialogsOfDialogs()}, kScene);
    const std::vector<EndCase> editors = Rows({&DialogsOfEditors()}, kEditorAndScene);
    rows.insert(rows.end(), editors.begin(), editors.end());
    return rows;
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

class OpenerEndTest : public testsupport::TalvexFixture, public testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override
    {
        TalvexFixture::SetUp();
        // Another terrain with its map, for the planner made anew.
        semgen::WriteSemFile(m_folder.File("other.sem"),
                             semgen::MakeGrid(65, 65, 10.0f, [](int c, int r) { return float(c * r % 7); }));
        testsupport::WriteMapImage(m_folder.File("other.bmp"));
        std::ofstream(m_folder.File("scene.mob")) << "<Scene></Scene>";
        // Unsaved missions are not saved on the way out.
        platform::MessageBoxService::SetScripted(true);
    }

    void TearDown() override
    {
        m_modalWatch.stop();
        if (GetParam().window.close)
            GetParam().window.close();
        CloseLightingManager();
        TalvexFixture::TearDown();
    }

    // The windows the row's opening showed, modal ones answered as Escape
    // would from inside their own loop.
    std::vector<QPointer<QWidget>> Open()
    {
        const DialogCase& window = GetParam().window;
        Make(window.mode, true, ScriptOf(window));
        const std::vector<QWidget*> before = testsupport::ShownFramedWindows();
        QObject::connect(&m_modalWatch, &QTimer::timeout, [this] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_bModal = true;
                modal->done(QDialog::Rejected);
            }
        });
        m_modalWatch.start(10);
        window.open(*m_app);
        DispatchPosted();
        QApplication::processEvents();
        std::vector<QPointer<QWidget>> opened;
        for (QWidget* shown : testsupport::ShownFramedWindows())
            if (shown != platform::WidgetFromHandle(m_app->GetHwnd()) &&
                shown != platform::WidgetFromHandle(Planner()) &&
                std::find(before.begin(), before.end(), shown) == before.end())
                opened.emplace_back(shown);
        return opened;
    }

    void EndOpener(End end)
    {
        switch (end) {
        case End::kExit: break;
        case End::kTerrainOpened: {
            const std::string path = m_folder.File("other.sem");
            SendMessage(m_app->GetHwnd(), WM_APP_OPEN_TERRAIN, reinterpret_cast<WPARAM>(path.c_str()), 0);
            ASSERT_EQ(m_folder.File("other.bmp"), CMissionPlanner::GetMapPath()) << "no new planner";
            break;
        }
        case End::kTerrainEditorClosed: SendMessage(Planner(), WM_APP_TERRAIN_EDITOR_CLOSED, 0, 0); break;
        case End::kSceneReloaded: m_app->LoadScene(m_folder.File("scene.mob").c_str()); break;
        }
        DispatchPosted();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The whole close path, as Escape and the menu's Exit run it.
    void ExitProgram()
    {
        std::filesystem::remove(platform::RegistryFilePath());
        const HWND hMain = m_app->GetHwnd();
        SendMessage(hMain, WM_COMMAND, WPARAM(cmd::kExit), 0);
        DispatchPosted();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(IsWindow(hMain)) << "the exit did not end the program";
    }

    QTimer m_modalWatch;
    bool m_bModal = false;
    scenetest::ModelsFolder m_models;
};

TEST_P(OpenerEndTest, windowClosesWithItsOpenerOrStaysUsableAndTheExitWritesTheSettings)
{
    const EndCase& row = GetParam();
    const std::vector<QPointer<QWidget>> opened = Open();
    ASSERT_TRUE(!opened.empty() || m_bModal) << "no window opened";
    std::vector<std::string> titles;
    // A window held by a dialog of its own (a properties window while its
    // driving dynamics are open) takes no input before the end either.
    std::vector<bool> enabled;
    for (const QPointer<QWidget>& window : opened) {
        titles.push_back(window->windowTitle().toStdString());
        enabled.push_back(window->isEnabled());
    }

    ASSERT_NO_FATAL_FAILURE(EndOpener(row.end));
    for (size_t i = 0; i < opened.size(); ++i) {
        const bool bStays = opened[i] && opened[i]->isVisible();
        EXPECT_TRUE(!bStays || !enabled[i] || opened[i]->isEnabled()) << '"' << titles[i] << "\" stays, but disabled";
    }

    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    for (size_t i = 0; i < opened.size(); ++i)
        EXPECT_TRUE(!opened[i] || !opened[i]->isVisible()) << '"' << titles[i] << "\" outlived the program's exit";
    const std::string settings = FileText(platform::RegistryFilePath());
    EXPECT_NE(settings.find("Main Window"), std::string::npos) << "settings not written:\n" << settings;
    EXPECT_NE(settings.find("SuccessfulCompletion"), std::string::npos) << settings;
}

INSTANTIATE_TEST_SUITE_P(WindowsOfCommandsExitAndTerrain, OpenerEndTest,
                         testing::ValuesIn(Rows({&dialogopening::DialogsOfCommands()}, kExitAndTerrain)), RowName);
INSTANTIATE_TEST_SUITE_P(WindowsOfCommandsScene, OpenerEndTest,
                         testing::ValuesIn(Rows({&dialogopening::DialogsOfCommands()}, kScene)), RowName);
INSTANTIATE_TEST_SUITE_P(WindowsOfObjectsExitAndTerrain, OpenerEndTest,
                         testing::ValuesIn(Rows({&dialogopening::DialogsOfSceneObjects()}, kExitAndTerrain)),
                         RowName);
INSTANTIATE_TEST_SUITE_P(WindowsOfObjectsScene, OpenerEndTest,
                         testing::ValuesIn(Rows({&dialogopening::DialogsOfSceneObjects()}, kScene)), RowName);
INSTANTIATE_TEST_SUITE_P(WindowsOfDialogsAndEditorsExitAndTerrain, OpenerEndTest,
                         testing::ValuesIn(Rows({&dialogopening::DialogsOfDialogs(), &DialogsOfEditors()},
                                                kExitAndTerrain)),
                         RowName);
INSTANTIATE_TEST_SUITE_P(WindowsOfDialogsAndEditorsEditorAndScene, OpenerEndTest,
                         testing::ValuesIn(DialogsAndEditorsRows()), RowName);

} // namespace openerend
