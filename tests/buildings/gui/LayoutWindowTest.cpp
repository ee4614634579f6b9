// The door and window layout editor: where its slots lie, how many it
// shows, what a click switches and which side it shows.
#include "buildings/gui/BuildingDialogFixture.h"

#include "buildings/BuildingLayoutPage.h"
#include "buildings/LayoutWindow.h"
#include "buildings/WidgetInput.h"

#include <QImage>
#include <QPixmap>
#include <QRadioButton>

#include <memory>

namespace buildingtest {
namespace {

using D = CBuildingPropertiesDialog;

// Checks the door and window layout editor by clicking slots and reading back the building's side
// masks, where bit k stands for slot k. Most tests build a window directly through the helper,
// which paints it before any slot is read or clicked. The last one goes through the properties
// dialog instead, to change sides and compare the mesh. The selected side is set through a static
// call rather than on a window, so every test starts by choosing +Y.
class LayoutWindowTest : public BuildingDialogFixture {
protected:
    void SetUp() override
    {
        BuildingDialogFixture::SetUp();
        D::SelectSide(D::kSidePosY);
    }
    // A layout window of its own, painted once so that its slots are laid.
    static std::unique_ptr<CLayoutWindow> Window(CBuilding* building, int w, int h)
    {
        auto window = std::make_unique<CLayoutWindow>(nullptr, building);
        window->resize(w, h);
        window->grab();
        return window;
    }
    static QPoint Centre(const RECT& r) { return QPoint(int(r.left + r.right) / 2, int(r.top + r.bottom) / 2); }
};

TEST_F(LayoutWindowTest, ThreeBaysInTwoHundredPixelsShareTheirOutlines)
{
    BldgDesc d = TwoStoreys();
    d.XdoorRepeat = 3;
    auto* building = new CBuilding(50, 50, d);
    auto window = Window(building, 200, 100);
    ASSERT_EQ(3, window->GetDoorSlotCount());
    // A 10 pixel margin leaves 180 of the 200 pixels, 60 a bay, so the edges fall at 10, 70, 130
    // and 190. Each slot after the first starts one pixel early, at 69 and 129, which makes
    // neighbours share an outline.
    const long expected[3][2] = {{10, 70}, {69, 130}, {129, 190}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(expected[k][0], window->GetDoorSlot(k).left) << k;
        EXPECT_EQ(expected[k][1], window->GetDoorSlot(k).right) << k;
        EXPECT_EQ(50, window->GetDoorSlot(k).top);
        EXPECT_EQ(90, window->GetDoorSlot(k).bottom);
    }
    ASSERT_EQ(4, window->GetWindowSlotCount());
    EXPECT_EQ(10, window->GetWindowSlot(0).top);
    EXPECT_EQ(51, window->GetWindowSlot(0).bottom) << "overlapping the doors by one line";
    // A click on the line two slots share belongs to the left-hand slot.
    const int mask = building->GetDesc().DoorMaskPosY;
    Click(window.get(), QPoint(69, 70));
    EXPECT_EQ(mask ^ 1, building->GetDesc().DoorMaskPosY);
    // Pixel 70 is already past the first slot, whose right bound is exclusive, so this click
    // switches bit 1 and leaves bit 0 as the previous click set it.
    Click(window.get(), QPoint(70, 70));
    EXPECT_EQ(mask ^ 1 ^ 2, building->GetDesc().DoorMaskPosY);
    Click(window.get(), Centre(window->GetWindowSlot(3)));
    EXPECT_EQ(1 | 8, building->GetDesc().WindowMaskPosY);
}

TEST_F(LayoutWindowTest, FortyBaysShowThirtyTwoSlotsAndTheLastOneEditsBitThirtyOne)
{
    BldgDesc d = TwoStoreys();
    d.XdoorRepeat = 40;
    // Starting from an empty mask, the single click below must leave bit 31 alone set, which is
    // the sign bit of the int.
    d.DoorMaskPosY = 0;
    auto* building = new CBuilding(50, 50, d);
    auto window = Window(building, 296, 197);
    ASSERT_EQ(32, window->GetDoorSlotCount());
    // 276 pixels over 32 slots is 8.625 each, yet the last slot must still end exactly on the
    // margin.
    EXPECT_EQ(296 - 10, window->GetDoorSlot(31).right);
    Click(window.get(), Centre(window->GetDoorSlot(31)));
    EXPECT_EQ(int(0x80000000u), building->GetDesc().DoorMaskPosY);
}

TEST_F(LayoutWindowTest, OneStoreyShowsOnlyDoorsAndClicksAboveThemDoNothing)
{
    BldgDesc d = TwoStoreys();
    d.Stories = 1;
    d.ComputeHeights();
    auto* building = new CBuilding(50, 50, d);
    auto window = Window(building, 200, 100);
    EXPECT_EQ(0, window->GetWindowSlotCount());
    // A copy, not a reference, so the clicks cannot change the values compared against.
    const BldgDesc before = building->GetDesc();
    // With two storeys this height would fall in the window row.
    Click(window.get(), QPoint(100, 20));
    Click(window.get(), QPoint(5, 70)); // left of the first slot
    EXPECT_EQ(before.WindowMaskPosY, building->GetDesc().WindowMaskPosY);
    EXPECT_EQ(before.DoorMaskPosY, building->GetDesc().DoorMaskPosY);
}

TEST_F(LayoutWindowTest, TheChosenSideShowsItsOwnMasksAndAClickRebuilds)
{
    BldgDesc d = TwoStoreys();
    d.DoorMaskPosY = 0b001;
    d.DoorMaskNegX = 0b10;
    // An arcade side, so that a doorway is shaped unlike the wall beside it.
    d.Flags = BldgDesc::kArcadeNegX;
    auto* building = new CBuilding(50, 50, d);
    building->ShowPropertiesDialog();
    auto* page = static_cast<CBuildingLayoutPage*>(Page(D::kLayout));
    CLayoutWindow* window = page->GetLayoutWindow();
    auto filled = [&](int k) {
        // Each call paints afresh, so the slot read next belongs to the side now selected.
        const QImage image = window->grab().toImage();
        return image.pixelColor(Centre(window->GetDoorSlot(k))) == QColor(0, 192, 0);
    };
    EXPECT_TRUE(filled(0));
    EXPECT_FALSE(filled(1));
    Control<QRadioButton>(D::kLayout, D::kSideNegX)->setChecked(true);
    EXPECT_EQ(D::kSideNegX, D::GetSelectedSide());
    EXPECT_FALSE(filled(0));
    EXPECT_TRUE(filled(1));
    EXPECT_EQ(2, window->GetDoorSlotCount()) << "the -X side has the Y bays";
    const int nIndices = building->GetIndexCount();
    // Slot 0 is empty on this side, so the click turns 0b10 into 0b11.
    Click(window, Centre(window->GetDoorSlot(0)));
    EXPECT_EQ(0b11, building->GetDesc().DoorMaskNegX);
    EXPECT_EQ(0b001, building->GetDesc().DoorMaskPosY);
    EXPECT_NE(nIndices, building->GetIndexCount()) << "the doorway is in the mesh";
}

} // namespace
} // namespace buildingtest
