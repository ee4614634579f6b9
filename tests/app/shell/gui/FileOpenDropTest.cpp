// Files into the running scene: one file per drop, the loader chosen by
// the extension in any letter case, layer profiles only through "Open...",
// and a new elevation file with what follows it.
#include "TalvexFixture.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "editors/MissionPlanner.h"
#include "editors/PlannerWindow.h"
#include "support/PaintCounter.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::MessageBoxService;

// Each way in is driven through the main window, by a drop message or by Ctrl+O with a prepared
// dialog answer. Whether a scene was loaded is read from the main camera, which WriteScene's file
// moves to a known x.
class FileOpenDropTest : public testsupport::TalvexFixture {
protected:
    void Drop(const std::vector<std::string>& paths)
    {
        HDROP drop = platform::CreateDrop(paths);
        // SendMessage returns only once the window has handled the drop, so a test can check the
        // outcome right after Drop. The handle is not released here: that is the receiving
        // window's part.
        SendMessage(m_app->GetHwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    }

    void Open(const std::string& path)
    {
        // The answer has to be queued before the key is typed, because the dialog asks for it
        // while Ctrl+O is being handled.
        platform::FileDialogService::QueueAnswer(path);
        Type(Qt::Key_O, Qt::ControlModifier);
    }

    // A scene whose only element puts the main camera at (x, 0, 0).
    std::string WriteScene(const std::string& name, float x)
    {
        const std::string path = m_folder.File(name);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anyone loads it. x is the 13th number, the first of the fourth row,
        // which CameraX reads back as _41: 11 gives "11,0,0,1".
        std::ofstream(path) << "<Scene><Camera Matrix=\"1,0,0,0,0,1,0,0,0,0,1,0," << x << ",0,0,1\"/></Scene>";
        return path;
    }

    static float CameraX() { return CCamera::GetMainCamera()->GetWorldMatrix()->_41; }
};

TEST_F(FileOpenDropTest, aDropOfTwoFilesIsRefusedAndLoadsNeither)
{
    Make(1);
    const std::string a = WriteScene("a.mob", 11.0f);
    const std::string b = WriteScene("b.mob", 22.0f);
    const float x = CameraX();
    // Counted before the drop, so the last check holds only if the refused drop was released as
    // well.
    const int open = platform::OpenDropCount();
    Drop({a, b});
    ASSERT_EQ(1u, MessageBoxService::History().size());
    EXPECT_EQ("Drop error", MessageBoxService::History()[0].caption);
    EXPECT_EQ("Drop only one file at a time into this app", MessageBoxService::History()[0].text);
    EXPECT_EQ(UINT(MB_OK), MessageBoxService::History()[0].type);
    EXPECT_EQ(x, CameraX());
    EXPECT_EQ(open, platform::OpenDropCount()) << "the window releases the drop";
}

TEST_F(FileOpenDropTest, aDropChoosesByTheExtensionInAnyCaseAndReportsTheRestWithTheFullPath)
{
    Make(1);
    struct Case {
        const char* name;
        std::string path;
        float cameraX; // where the scene puts the camera, or 0 for no load
        bool unknown;
    } cases[] = {
        {"a scene", WriteScene("one.mob", 5.0f), 5.0f, false},
        {"a scene in capitals", WriteScene("TWO.MOB", 7.0f), 7.0f, false},
        {"a layer profile", m_folder.File("ground.tlp"), 0.0f, true},
        {"no dot at all", m_folder.File("README"), 0.0f, true},
        {"a dot only in the folder", m_folder.File("v1.2") + "/scene", 0.0f, true},
    };
    // The profile really exists, so its refusal comes from the extension and not from a missing
    // file. README and v1.2/scene are never written.
    std::ofstream(m_folder.File("ground.tlp")) << "<Globals SEMFilename=\"hills.sem\"/>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxService::ClearHistory();
        // Back to 0, the table's value for no load. Otherwise the 7 left by TWO.MOB would still be
        // there in the rows that must load nothing.
        CCamera::GetMainCamera()->GetWorldMatrix()->_41 = 0.0f;
        const std::string title = m_app->GetWindowTitle();
        Drop({c.path});
        EXPECT_EQ(c.cameraX, CameraX());
        if (c.unknown) {
            ASSERT_EQ(1u, MessageBoxService::History().size());
            EXPECT_EQ("Unknown file type", MessageBoxService::History()[0].caption);
            EXPECT_EQ(c.path, MessageBoxService::History()[0].text);
            EXPECT_EQ(title, m_app->GetWindowTitle()) << "nothing opened";
        } else {
            EXPECT_TRUE(MessageBoxService::History().empty());
        }
    }
}

// The planner's map is drawn again from the new scene, however it came:
// dropped, opened, or reloaded as the scenario's first scene.
TEST_F(FileOpenDropTest, everyWayOfLoadingASceneRedrawsThePlannersMap)
{
    Make(1);
    const std::string scene = WriteScene("first.mob", 9.0f);
    const std::string scenario = m_folder.File("scenes.scn");
    std::ofstream(scenario) << "<Brelmora><Environment><Terrain Name=\"" << m_folder.File("hills.sem")
                            << "\"/><Scenes><Scene Name=\"" << scene << "\"/></Scenes></Environment></Brelmora>";
    // The scenario in place gives way to one whose first scene is the test's own, so that the
    // reload message has the same file to load as the other two ways.
    CScenario::Destroy();
    ASSERT_EQ(0, CScenario::Create(scenario.c_str()));
    const struct {
        const char* name;
        std::function<void()> load;
    } cases[] = {
        {"dropped", [&] { Drop({scene}); }},
        {"opened", [&] { Open(scene); }},
        {"reloaded", [&] { SendMessage(m_app->GetHwnd(), WM_APP_RELOAD_SCENE, 0, 0); }},
    };
    ASSERT_NE(nullptr, CMissionPlanner::Get());
    testsupport::PaintCounter mapPaints(CMissionPlanner::Get()->GetWindow());
    for (const auto& c : cases) {
        // All three ways load the same scene, so without this reset the 9 left by the first would
        // pass for a load by the next.
        CCamera::GetMainCamera()->GetWorldMatrix()->_41 = 0.0f;
        // Paints counted up to now are thrown away, so only those caused by this load count.
        mapPaints.Take();
        c.load();
        EXPECT_EQ(9.0f, CameraX()) << c.name << ": the scene loaded";
        EXPECT_GT(mapPaints.Take(), 0) << c.name;
    }
}

TEST_F(FileOpenDropTest, openLoadsALayerProfileThatADropRefuses)
{
    CTalvex& app = Make(1);
    const std::string tlp = m_folder.File("ground.tlp");
    std::ofstream(tlp) << "<Globals SEMFilename=\"hills.sem\"/>";
    Open(tlp);
    ASSERT_EQ(1u, platform::FileDialogService::History().size());
    const auto& dialog = platform::FileDialogService::History()[0];
    EXPECT_EQ("Open file", dialog.title);
    EXPECT_EQ(m_folder.File("hills.sem"), dialog.proposed) << "the open elevation file is proposed";
    EXPECT_TRUE(MessageBoxService::History().empty());
    EXPECT_STREQ("Brelmora - ground.tlp", app.GetWindowTitle());
    EXPECT_EQ(0, CAppFramework::GetPauseCount()) << "paused only while the dialog was open";

    // A cancelled dialog loads nothing.
    platform::FileDialogService::QueueAnswer(std::nullopt);
    // Called directly instead of through Ctrl+O, to see the return value: 0 when the dialog is
    // cancelled.
    EXPECT_EQ(0, app.OpenFile());
    EXPECT_STREQ("Brelmora - ground.tlp", app.GetWindowTitle());
}

TEST_F(FileOpenDropTest, anElevationFileOfTheOpenOnesNameOnlyResetsTheLayerProfile)
{
    CTalvex& app = Make(2);
    testsupport::TempFolder other;
    // The same name in another folder and in other letters, and a new name.
    semgen::WriteSemFile(other.File("HILLS.SEM"), semgen::MakeGrid(33, 33, 10.0f, [](int, int) { return 3.0f; }));
    // Both new grids are 33 columns wide, which lets the column count tell whether a dropped file
    // replaced the terrain. Only flat.sem, the one meant to load, gets a map image of its own
    // name.
    semgen::WriteSemFile(other.File("flat.sem"), semgen::MakeGrid(33, 33, 10.0f, [](int, int) { return 3.0f; }));
    testsupport::WriteMapImage(other.File("flat.bmp"));
    // Name and title are copied into strings, so that the checks after the drop compare with the
    // values from before it.
    const std::string opened = CTerrain::GetDEMFileName();
    const std::string title = app.GetWindowTitle();
    std::ofstream(m_folder.File("ground.tlp")) << "<Globals SEMFilename=\"hills.sem\"/>";
    // A profile has to be loaded first, or finding it off after the drop would prove nothing.
    ASSERT_TRUE(CTerrain::LoadLayerProfile(m_folder.File("ground.tlp").c_str()));

    Drop({other.File("HILLS.SEM")});
    EXPECT_EQ(opened, CTerrain::GetDEMFileName());
    EXPECT_EQ(title, app.GetWindowTitle());
    EXPECT_NE(33, CTerrain::GetDEMcolumns()) << "the terrain was not replaced";
    EXPECT_EQ(0, CTerrain::IsLayerProfileOn());

    // The camera leaves its default mode first, so that finding it there again shows the new
    // terrain reset it.
    CCamera::GetMainCamera()->SetMode(cmd::kChaseFixed, nullptr);
    Drop({other.File("flat.sem")});
    EXPECT_EQ(other.File("flat.sem"), CTerrain::GetDEMFileName());
    EXPECT_STREQ("Tessivar - flat.sem", app.GetWindowTitle());
    EXPECT_EQ(CCamera::kModeDefault, CCamera::GetMainCamera()->GetMode());
    EXPECT_TRUE(MessageBoxService::History().empty());
}

TEST_F(FileOpenDropTest, onlyAScenarioThatAllowsEditingTakesDrops)
{
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit);
        CTalvex& app = Make(1, edit);
        EXPECT_EQ(edit, platform::AcceptsDroppedFiles(app.GetHwnd()));
        // Taken down and set up by hand, so the second round makes its application on a fresh
        // fixture. The SetUp after the last round leaves one for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

} // namespace
