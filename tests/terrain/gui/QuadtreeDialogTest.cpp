// The "Quadtree Parameters" dialog: labels follow a dragged thumb, the trees
// are rebuilt only on a release or a page step, and the statistics.
#include "terrain/TerrainFixture.h"

#include "platform/win/Window.h"
#include "terrain/Quadtree.h"
#include "terrain/QuadtreeDialog.h"

#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QWidget>

#include <string>

namespace {

// Runs the quadtree dialog against a sloped terrain and checks each slider action in three places:
// the label text, the terrain's stored parameters and the node count of a drawn tile's tree. The
// setup makes the view footprint current before the dialog opens, because the statistics and the
// tree lookup both depend on tiles being flagged as drawn. The parameters are static to the
// terrain and outlast the dialog, so the teardown puts back the 30 and 10000 that the tests start
// from.
class QuadtreeDialogTest : public terraintest::TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        // A slope, whose trees depend on the tolerance.
        Open(semgen::MakeGrid(302, 302, 1.0f, [](int c, int) { return float(c); }));
        // The ground's height equals its column, so at column 150 the eye is 300 - 150 = 150 above
        // it, looking straight down.
        Camera(150, 150, 300, 1.5707f);
        CTerrain::UpdateViewFootprint(nullptr);
        m_owner.resize(800, 600);
        m_owner.show();
        CTerrain::OpenQuadtreeDialog(platform::HandleFromWidget(&m_owner));
        ASSERT_TRUE(CQuadtreeDialog::IsOpen());
    }
    void TearDown() override
    {
        CTerrain::CloseQuadtreeDialog();
        CTerrain::SetQuadtreeParameters(30.0f, 10000.0f);
        TerrainFixture::TearDown();
    }

    template <class T>
    static T* Control(int id)
    {
        // A control's object name is its id in decimal; an id that doesn't belong to a T gives
        // null, which the callers dereference.
        return CQuadtreeDialog::GetWidget()->findChild<T*>(QString::number(id));
    }
    static std::string Text(int id) { return Control<QLabel>(id)->text().toStdString(); }
    // Null when no tile is drawn, so callers need a footprint that covers ground.
    static const QUADTREE* FirstDrawnTree()
    {
        for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile())
            if (p->GetFlags() & CTerrain::kFlagDrawn)
                return p->GetQuadtree();
        return nullptr;
    }

    // Destroyed only after TearDown has closed the dialog it owns.
    QWidget m_owner;
};

TEST_F(QuadtreeDialogTest, opensWithTheParametersAndTheStatisticsOfTheDrawnTiles)
{
    EXPECT_EQ("Quadtree Parameters", CQuadtreeDialog::GetWidget()->windowTitle().toStdString());
    EXPECT_EQ("Resolution: 30 meters", Text(CQuadtreeDialog::kToleranceLabel));
    EXPECT_EQ("Ceiling: 10000 meters", Text(CQuadtreeDialog::kCeilingLabel));
    const QUADTREESTATS stats = CQuadtreeDialog::ComputeStatistics();
    // Without this, the label comparisons could pass on zeros alone.
    ASSERT_GT(stats.nNodes, 0);
    EXPECT_EQ(std::to_string(stats.nNodes), Text(CQuadtreeDialog::kNodes));
    EXPECT_EQ(std::to_string(stats.nTreeBytes), Text(CQuadtreeDialog::kTreeBytes));
    EXPECT_EQ(std::to_string(stats.nSamples), Text(CQuadtreeDialog::kSamples));
    EXPECT_EQ(std::to_string(stats.nArrayBytes), Text(CQuadtreeDialog::kArrayBytes));
    EXPECT_EQ(1000, Control<QSlider>(CQuadtreeDialog::kToleranceSlider)->maximum());
    EXPECT_EQ(10000, Control<QSlider>(CQuadtreeDialog::kCeilingSlider)->maximum());
}

TEST_F(QuadtreeDialogTest, aDraggedThumbChangesOnlyItsLabelUntilReleased)
{
    QSlider* tolerance = Control<QSlider>(CQuadtreeDialog::kToleranceSlider);
    const std::string nodes = Text(CQuadtreeDialog::kNodes);
    const int treeNodes = FirstDrawnTree()->GetNodeCount();
    // While the slider is held down, a new position is reported as a drag; letting go below
    // reports the release.
    tolerance->setSliderDown(true);
    tolerance->setSliderPosition(200);
    EXPECT_EQ("Resolution: 200 meters", Text(CQuadtreeDialog::kToleranceLabel));
    EXPECT_EQ("Ceiling: 10000 meters", Text(CQuadtreeDialog::kCeilingLabel));
    EXPECT_EQ(30.0f, CTerrain::GetQuadtreeTolerance());
    EXPECT_EQ(treeNodes, FirstDrawnTree()->GetNodeCount());
    EXPECT_EQ(nodes, Text(CQuadtreeDialog::kNodes));
    tolerance->setSliderDown(false);
    EXPECT_EQ(200.0f, CTerrain::GetQuadtreeTolerance());
    // A tolerance of 200 instead of 30 lets larger cells stand for the slope, so the rebuilt tree
    // has fewer nodes.
    EXPECT_GT(treeNodes, FirstDrawnTree()->GetNodeCount());
    EXPECT_NE(nodes, Text(CQuadtreeDialog::kNodes));
}

TEST_F(QuadtreeDialogTest, aPageStepTakesBothPositions)
{
    // The ceiling's page is the platform's own, a fifth of its range.
    Control<QSlider>(CQuadtreeDialog::kCeilingSlider)->triggerAction(QAbstractSlider::SliderPageStepSub);
    QApplication::processEvents();
    EXPECT_EQ(30.0f, CTerrain::GetQuadtreeTolerance());
    // One page down is 10000 / 5 = 2000, leaving 8000.
    EXPECT_EQ(8000.0f, CTerrain::GetQuadtreeCeiling());
    EXPECT_EQ("Ceiling: 8000 meters", Text(CQuadtreeDialog::kCeilingLabel));
    Control<QSlider>(CQuadtreeDialog::kToleranceSlider)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QApplication::processEvents();
    // The tolerance's page is 10, so 30 becomes 40.
    EXPECT_EQ(40.0f, CTerrain::GetQuadtreeTolerance());
}

TEST_F(QuadtreeDialogTest, theLastTileClosesTheDialog)
{
    // TearDown closes the dialog again afterwards, so closing must also work when none is open.
    CTerrain::CloseDEMfile();
    EXPECT_FALSE(CQuadtreeDialog::IsOpen());
}

} // namespace
