// The wall editor: what a press takes hold of, moving and resizing an
// opening inside its wall, drawing a new window, the opening's menu and the
// wheel's steps.
#include "buildings/gui/BuildingDialogFixture.h"

#include "buildings/WallControl.h"
#include "buildings/WidgetInput.h"
#include "platform/win/Menu.h"

#include <memory>

namespace buildingtest {
namespace {

using D = CBuildingPropertiesDialog;

// The editor is 220 x 120: its drawing area runs from (10, 10) to
// (210, 110), 200 by 100 pixels. The +Y wall of a 10 x 6 building of two
// storeys (5.5 high) spans x -5 .. 5 and y -2.75 .. 2.75, so a pixel is
// 0.05 wide and 0.055 high. The window stands at -1 .. 1 either way: pixels
// x 90 .. 130 and y 41.8 .. 78.2.
class WallControlTest : public BuildingDialogFixture {
protected:
    void SetUp() override
    {
        BuildingDialogFixture::SetUp();
        platform::MenuService::SetScripted(true);
        platform::MenuService::ClearHistory();
        D::SelectSide(D::kSidePosY);
        m_pBuilding = new CBuilding(50, 50, TwoStoreys(BldgDesc::kEditWalls));
        BldgOpening window;
        window.Flags = BldgOpening::kWindow;
        Wall().SetOpenings(&window, 1);
        m_pBuilding->Rebuild();
        m_pEditor = std::make_unique<CWallControl>(nullptr, m_pBuilding);
        m_pEditor->resize(220, 120);
    }
    void TearDown() override
    {
        m_pEditor.reset();
        platform::MenuService::ClearHistory();
        BuildingDialogFixture::TearDown();
    }
    BldgWall& Wall() { return m_pBuilding->GetDescForEdit().Walls[BldgDesc::kPosY]; }
    BldgOpening& Opening(int i = 0) { return Wall().pOpenings[i]; }
    QWidget* Editor() { return m_pEditor.get(); }
    void Choose(UINT command, QPoint at)
    {
        platform::MenuService::QueueChoice(command);
        Click(Editor(), at, Qt::RightButton);
    }

    CBuilding* m_pBuilding = nullptr;
    std::unique_ptr<CWallControl> m_pEditor;
};

TEST_F(WallControlTest, TheHitTestFindsTheOpeningTheWallOrNothing)
{
    ASSERT_FLOAT_EQ(5.0f, Wall().Xmax) << "the wall fitted to the building";
    ASSERT_FLOAT_EQ(2.75f, Wall().Ymax);
    CWallControl::Hit hit = m_pEditor->HitTest(110, 60);
    EXPECT_EQ(&Wall(), hit.pWall);
    EXPECT_EQ(0, hit.nOpening);
    EXPECT_NEAR(0.0f, hit.at.x, 1e-5f);
    EXPECT_NEAR(0.0f, hit.at.y, 1e-5f);
    hit = m_pEditor->HitTest(20, 60);
    EXPECT_EQ(-1, hit.nOpening);
    EXPECT_NEAR(-4.5f, hit.at.x, 1e-5f);
    EXPECT_EQ(nullptr, m_pEditor->HitTest(5, 60).pWall) << "outside the drawing area";
    EXPECT_EQ(nullptr, m_pEditor->HitTest(100, 115).pWall);
}

TEST_F(WallControlTest, APressTakesTheWholeOpeningOrTheEdgesItIsNear)
{
    struct Case {
        const char* where;
        QPoint at;
        int mode;
    } cases[] = {
        {"middle", {110, 60}, CWallControl::kMoveWhole},
        {"left tenth", {92, 60}, CWallControl::kEdgeXmin},
        {"right tenth", {128, 60}, CWallControl::kEdgeXmax},
        {"bottom tenth", {110, 77}, CWallControl::kEdgeYmax},
        {"top-left corner", {92, 43}, CWallControl::kEdgeXmin | CWallControl::kEdgeYmin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Press(Editor(), c.at);
        EXPECT_EQ(c.mode, m_pEditor->GetDragMode());
        Release(Editor(), c.at);
        EXPECT_FLOAT_EQ(-1.0f, Opening().Xmin) << "a press alone moves nothing";
    }
    EXPECT_EQ(1, Wall().nOpenings) << "nor does it draw anything";
}

TEST_F(WallControlTest, MovesStopAtTheWallAndResizingKeepsAPixelsWorth)
{
    // Left edge only: the opening narrows from the left, the rest stays.
    Drag(Editor(), {92, 60}, {102, 60});
    EXPECT_NEAR(-0.5f, Opening().Xmin, 1e-4f);
    EXPECT_FLOAT_EQ(1.0f, Opening().Xmax);
    EXPECT_FLOAT_EQ(-1.0f, Opening().Ymin);
    // Moved far past the right edge: it stops with its right on the wall's.
    Drag(Editor(), {110, 60}, {400, 60});
    EXPECT_FLOAT_EQ(Wall().Xmax, Opening().Xmax);
    EXPECT_NEAR(1.5f, Opening().Xmax - Opening().Xmin, 1e-4f) << "its width kept";
    EXPECT_GT(s_nFrames, 0) << "every move shows a frame";
    // The right edge dragged far left stops one pixel right of the left.
    const float left = Opening().Xmin;
    Press(Editor(), {208, 60});
    ASSERT_EQ(CWallControl::kEdgeXmax, m_pEditor->GetDragMode());
    MoveHeld(Editor(), {20, 60});
    EXPECT_NEAR(left + 0.05f, Opening().Xmax, 1e-4f);
    // ... and dragged out of the window stops on the wall's edge.
    MoveHeld(Editor(), {500, 60});
    Release(Editor(), {500, 60});
    EXPECT_FLOAT_EQ(Wall().Xmax, Opening().Xmax);
    // The bottom edge dragged below the window stops on the wall's bottom.
    Drag(Editor(), {190, 77}, {190, 300});
    EXPECT_FLOAT_EQ(Wall().Ymax, Opening().Ymax);
}

TEST_F(WallControlTest, ARubberBandDrawsAWindowThatEndsAtTheDrawingArea)
{
    const int nIndices = m_pBuilding->GetIndexCount();
    Drag(Editor(), {30, 20}, {600, 600});
    ASSERT_EQ(2, Wall().nOpenings);
    EXPECT_FLOAT_EQ(-1.0f, Opening(0).Xmin) << "the old opening first";
    const BldgOpening& made = Opening(1);
    EXPECT_EQ(BldgOpening::kWindow, made.GetKind());
    EXPECT_NEAR(-4.0f, made.Xmin, 1e-4f);
    EXPECT_NEAR(-2.2f, made.Ymin, 1e-4f);
    EXPECT_FLOAT_EQ(Wall().Xmax, made.Xmax);
    EXPECT_FLOAT_EQ(Wall().Ymax, made.Ymax);
    EXPECT_EQ(0, made.Texture);
    EXPECT_EQ(0, made.Color);
    EXPECT_GT(m_pBuilding->GetIndexCount(), nIndices) << "the new window is in the mesh";
    // A band dragged up and to the left, left of the new window, takes its
    // corners in order.
    Drag(Editor(), {25, 100}, {12, 90});
    ASSERT_EQ(3, Wall().nOpenings);
    EXPECT_NEAR(-4.9f, Opening(2).Xmin, 1e-4f);
    EXPECT_NEAR(-4.25f, Opening(2).Xmax, 1e-4f);
    EXPECT_LT(Opening(2).Ymin, Opening(2).Ymax);
    // Neither a click nor a band without height makes one.
    Click(Editor(), {15, 40});
    Drag(Editor(), {12, 40}, {25, 40});
    EXPECT_EQ(3, Wall().nOpenings);
}

TEST_F(WallControlTest, TheMenuChangesTheKindAndDeletes)
{
    Opening().Flags = BldgOpening::kDoor;
    Opening().Texture = 1;
    Opening().Color = 2;
    Choose(CWallControl::kMenuEmpty, {110, 60});
    EXPECT_EQ(BldgOpening::kEmpty, Opening().GetKind());
    EXPECT_EQ(1, Opening().Texture) << "an empty opening keeps its tile";
    Choose(CWallControl::kMenuDoor, {110, 60});
    EXPECT_EQ(BldgOpening::kDoor, Opening().GetKind());
    EXPECT_EQ(0, Opening().Texture);
    Opening().Texture = 1;
    Choose(CWallControl::kMenuWindow, {110, 60});
    EXPECT_EQ(BldgOpening::kWindow, Opening().GetKind());
    EXPECT_EQ(0, Opening().Texture) << "a door's tile means nothing to a window";
    EXPECT_EQ(2, Opening().Color);
    // No menu over the bare wall.
    const size_t nMenus = platform::MenuService::History().size();
    Choose(CWallControl::kMenuDelete, {20, 60});
    EXPECT_EQ(nMenus, platform::MenuService::History().size());
    platform::MenuService::ClearHistory();
    Choose(CWallControl::kMenuDelete, {110, 60});
    EXPECT_EQ(0, Wall().nOpenings);
    EXPECT_EQ(nullptr, Wall().pOpenings);
}

TEST_F(WallControlTest, TheWheelStepsTexturesAndColoursWithinTheirGroupsAndCtrlTheReveal)
{
    const QPoint window(110, 60), wall(20, 60);
    Wheel(Editor(), window, 120);
    EXPECT_EQ(0, Opening().Texture) << "the only window tile";
    Opening().Flags = BldgOpening::kDoor;
    Wheel(Editor(), window, 240);
    EXPECT_EQ(1, Opening().Texture) << "the last door tile";
    Wheel(Editor(), window, -360);
    EXPECT_EQ(0, Opening().Texture);
    // The middle button turns the wheel to colours.
    Click(Editor(), window, Qt::MiddleButton);
    EXPECT_EQ(CWallControl::kWheelColor, m_pEditor->GetWheelMode());
    Wheel(Editor(), wall, 120);
    EXPECT_EQ(1, Wall().Color);
    Wheel(Editor(), wall, 600);
    EXPECT_EQ(2, Wall().Color) << "the last colour";
    // An empty opening is left as it is.
    Opening().Flags = BldgOpening::kEmpty;
    Opening().Color = 7;
    Wheel(Editor(), window, 120);
    EXPECT_EQ(7, Opening().Color);
    // Ctrl steps the wall's reveal depth, one factor a notch.
    const float thickness = Wall().Thickness;
    Wheel(Editor(), window, 120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(thickness * 1.03f, Wall().Thickness);
    Wheel(Editor(), wall, -120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(thickness * 1.03f * 0.97f, Wall().Thickness);
    Wheel(Editor(), wall, 60, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(thickness * 1.03f * 0.97f, Wall().Thickness) << "less than a notch";
    Wheel(Editor(), {5, 5}, 120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(thickness * 1.03f * 0.97f, Wall().Thickness) << "outside the drawing area";
    // Any menu command turns the wheel back to textures.
    Choose(CWallControl::kMenuWindow, window);
    EXPECT_EQ(CWallControl::kWheelTexture, m_pEditor->GetWheelMode());
}

} // namespace
} // namespace buildingtest
