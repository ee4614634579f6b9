// Making the planner: from a terrain's path it loads that terrain's mission
// (or starts an empty one) after clearing the scene, and it refuses a path
// without an extension and a missing map image.
#include "editors/PlannerFixture.h"
#include "editors/PlannerPlace.h"
#include "editors/PlannerWindow.h"
#include "environment/Tree.h"
#include "routing/Street.h"
#include "view/Camera.h"
#include "view/MapOverlay.h"
#include "view/ScreenQuad.h"

#include <QMargins>
#include <QRect>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace plannertest;

using PlannerLifeTest = PlannerTest;
using PlannerLifeDeathTest = PlannerTest;

// The planner's frame beside the main window's wherever the work area holds
// it whole there, so that it covers nothing of the view; the main window at
// its first size (nine tenths of the screen) leaves no such room, and the
// planner stands at the top right, whole on the screen.
TEST(PlannerPlaceTest, besideTheMainWindowWhereItFitsElseAtTheTopRight)
{
    const QSize planner(503, 590);
    const struct Row {
        const char* what;
        QRect area, main;
        QPoint expected;
    } rows[] = {
        {"a wide screen: right of the main window, level with it", {0, 0, 2560, 1440}, {0, 0, 1440, 900}, {1440, 0}},
        {"a short room on the right, tall room under it", {0, 0, 1600, 1600}, {0, 0, 1440, 900}, {937, 900}},
        {"a main window lower down: level with it", {0, 0, 2560, 1440}, {100, 300, 1440, 900}, {1540, 300}},
        {"level with it but kept on the screen", {0, 0, 2560, 1000}, {0, 700, 1440, 300}, {1440, 410}},
        {"the first start's size on 1600x1000: the top right", {0, 0, 1600, 1000}, {0, 0, 1440, 900}, {1097, 0}},
        {"no main window: the top right", {0, 0, 1600, 1000}, {}, {1097, 0}},
        {"a work area beside a panel", {60, 30, 1540, 970}, {60, 30, 1296, 873}, {1097, 30}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, planner::PlaceBesideMainWindow(row.area, row.main, planner)) << row.what;
}

// Where the main window at its first size leaves no room beside it (every
// common screen), the planner stands at the top right whole on the screen
// and clear of each read-out the view draws at a fixed place: the
// night-sight lamp in the view's corner there, the countdown, the compass
// and the speedometer.
TEST(PlannerPlaceTest, atTheTopRightItLeavesTheViewsReadoutsClear)
{
    const QSize planner(503, 598);
    // A window manager's title bar and borders round the main view.
    const QMargins decoration(1, 23, 1, 1);
    const QSize screens[] = {{1280, 1024}, {1600, 1000}, {1600, 1200}, {1920, 1080}, {2560, 1440}};
    for (const QSize& screen : screens) {
        const QRect area(QPoint(0, 0), screen);
        const QRect main(0, 0, screen.width() * 9 / 10, screen.height() * 9 / 10);
        const std::vector<QRect> readouts = planner::ViewReadoutsOnScreen(main.marginsRemoved(decoration));
        const QRect placed(planner::PlaceBesideMainWindow(area, main, planner, readouts), planner);
        const std::string what = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
        EXPECT_TRUE(area.contains(placed)) << what;
        EXPECT_EQ(area.right(), placed.right()) << what << ": at the right edge";
        for (const QRect& readout : readouts)
            EXPECT_FALSE(placed.intersects(readout))
                << what << ": the planner covers the read-out at " << readout.x() << "," << readout.y();
    }
}

TEST_F(PlannerLifeTest, aTerrainsPlannerClearsTheSceneAndLoadsItsMission)
{
    Make(64, 64, 200, 200);
    const D3DXVECTOR2 a(5, 5), b(30, 5);
    new CStreet(&a, &b, 2.0f);
    new CTree(&b);
    std::ofstream(m_folder.File("flat.mis")) << "<?xml version=\"1.0\"?>\n<Mission Type=\"0\">\n"
                                                "  <Waypoint Xcoord=\"5\" Ycoord=\"6\"/>\n</Mission>\n";
    CMissionPlanner* p = CMissionPlanner::Create(nullptr, m_strTerrain.c_str(), false);
    EXPECT_EQ(0, CStreet::GetStreetCount());
    EXPECT_EQ(0, CTree::GetCount()) << "the old terrain's trees go with its other objects";
    ASSERT_EQ(1, CMission::GetMissionCount());
    EXPECT_EQ(1, CMission::GetCurrentMission()->GetWaypointCount());
    EXPECT_EQ("Mission Planner - flat.mis", p->GetTitle());
    EXPECT_EQ(m_folder.File("flat.bmp"), CMissionPlanner::GetMapPath());
}

TEST_F(PlannerLifeTest, withoutAMissionFileTheTerrainGetsAnEmptyMission)
{
    CMissionPlanner* p = Make(64, 64, 200, 200);
    ASSERT_EQ(1, CMission::GetMissionCount());
    EXPECT_EQ(0, CMission::GetCurrentMission()->GetWaypointCount());
    EXPECT_EQ(std::string::npos, p->GetTitle().find("No mission open"));
    CMissionPlanner::Destroy();
    EXPECT_EQ(0, CMission::GetMissionCount()) << "the planner's end deletes the missions";
    EXPECT_EQ("", CMissionPlanner::GetMapPath());
}

// The view's map overlay is the planner's map image, and a terrain opened
// later brings its own: its picture's shape, and its arrows placed by the
// new terrain's size.
TEST_F(PlannerLifeTest, eachTerrainsPlannerMakesTheMapOverlayFromItsOwnMapImage)
{
    semgen::ElevationGrid wide = semgen::MakeGrid(257, 65, 10.0f, [](int, int) { return 100.0f; });
    const std::string wideTerrain = m_folder.File("wide.sem");
    ASSERT_TRUE(semgen::WriteSemFile(wideTerrain, wide));
    QImage wideMap(256, 64, QImage::Format_RGB32);
    wideMap.fill(Qt::gray);
    ASSERT_TRUE(wideMap.save(QString::fromStdString(m_folder.File("wide.bmp")), "BMP"));
    D3DSURFACE_DESC desc{};
    desc.Width = desc.Height = 1000;
    CGameObject::SetBackBufferDesc(&desc);
    CGameObject::SetGameMode(3);
    auto* camera = new CCamera;

    const struct Terrain {
        std::string path;
        float aspect;  // of the map image, width to height
    } terrains[] = {{m_strTerrain, 1.0f}, {wideTerrain, 4.0f}, {m_strTerrain, 1.0f}};
    WriteMap(64, 64);
    // The maps' shapes alternate, so each planner's overlay shows that it was
    // made from its own terrain's map and not kept from the one before (an
    // address would not tell: the new overlay may take the freed one's).
    for (const Terrain& t : terrains) {
        ASSERT_TRUE(CTerrain::OpenDEMfile(t.path.c_str()));
        CMissionPlanner::Create(nullptr, t.path.c_str(), false);
        CMapOverlay* overlay = CMapOverlay::GetMapOverlay();
        ASSERT_NE(nullptr, overlay) << t.path;
        QUADLAYOUT map{};
        ASSERT_TRUE(CMapOverlay::GetLayoutFor(1000, 1000, &map));
        EXPECT_NEAR(t.aspect, (map.right - map.left) / (map.bottom - map.top), 0.05f) << t.path;
        // The camera over three quarters of the terrain's width, halfway
        // down, looking level along +x (its view axis is its third row).
        D3DXMATRIX at;
        D3DXMatrixIdentity(&at);
        at._11 = 0, at._12 = -1;
        at._21 = 0, at._22 = 0, at._23 = 1;
        at._31 = 1, at._32 = 0, at._33 = 0;
        at._41 = 0.75f * float(CTerrain::GetDEMcolumns());
        at._42 = 0.5f * float(CTerrain::GetDEMrows());
        at._43 = 500;
        camera->SetMatrix(&at);
        overlay->RenderTransparent(m_device.Get());
        D3DXVECTOR2 arrow[3];
        ASSERT_TRUE(overlay->GetMarkerTriangle(0, arrow)) << t.path;
        const float x = (arrow[0].x + arrow[1].x + arrow[2].x) / 3, y = (arrow[0].y + arrow[1].y + arrow[2].y) / 3;
        EXPECT_NEAR(map.left + 0.75f * (map.right - map.left), x, 4.0f) << t.path;
        EXPECT_NEAR(map.top + 0.5f * (map.bottom - map.top), y, 4.0f) << t.path;
    }
    CMissionPlanner::Destroy();
    EXPECT_EQ(nullptr, CMapOverlay::GetMapOverlay()) << "the overlay goes with its planner";
    CGameObject::SetBackBufferDesc(nullptr);
    CGameObject::SetGameMode(1);
}

// The planner has no close box: a close request, such as a window manager
// sends for its own close box or key, leaves it shown.
TEST_F(PlannerLifeTest, theWindowManagersCloseLeavesThePlannerShown)
{
    CMissionPlanner* p = Make(64, 64, 200, 200);
    QWidget* window = p->GetWindow();
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    window->show();
    window->close();
    EXPECT_TRUE(window->isVisible()) << "the close request closed the planner";
}

TEST_F(PlannerLifeDeathTest, aPathWithoutADotOrAMissingMapEndsTheProgram)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // In the child, the box's text goes to standard error instead of the log.
    auto toStandardError = [] {
        platform::MessageBoxService::SetLogSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    };
    EXPECT_EXIT((toStandardError(), CMissionPlanner::Create(nullptr, "terrain_without_extension", false)),
                testing::ExitedWithCode(1), "Argument path is not a valid terrain file name");
    EXPECT_EXIT((toStandardError(), CMissionPlanner::Create(nullptr, m_strTerrain.c_str(), false)),
                testing::ExitedWithCode(1), "Error loading map image:\n.*: No such file or directory");
}

} // namespace
