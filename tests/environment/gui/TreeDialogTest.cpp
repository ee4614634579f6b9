// The "Tree properties" dialog: spin clicks scale a parameter by 3 %, the
// trackbars set the variances, the texts show the ranges and counts, and
// the dialog follows, closes with and reopens beside its tree.
#include "environment/VoxelFixture.h"

#include "environment/Tree.h"
#include "environment/TreeDialog.h"
#include "platform/win/Window.h"

#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

namespace {

using voxeltest::VoxelTest;

// Each test plants trees on flat terrain, opens the one shared properties dialog and drives its
// real Qt controls by number, then checks both the tree's parameters and the dialog's texts. The
// dialog is reached through CTreeDialog's static functions, so its state is shared between tests
// and has to be torn down after each.
class TreeDialogTest : public VoxelTest {
protected:
    void SetUp() override
    {
        VoxelTest::SetUp();
        OpenTerrain(101, 101, [](int, int) { return 4.0f; });
        m_main.resize(800, 600);
        m_main.show();
        CGameObject::SetMainWindow(platform::HandleFromWidget(&m_main));
    }
    void TearDown() override
    {
        // The dialog goes before the trees it shows, and the main window handle is cleared while
        // m_main still exists, since the widget is destroyed only with the fixture.
        CTreeDialog::Close();
        CTree::DeleteAll();
        CGameObject::SetMainWindow(nullptr);
        VoxelTest::TearDown();
    }

    // The caller gets a bare pointer; a tree the test doesn't delete itself is left to
    // CTree::DeleteAll in TearDown.
    static CTree* Plant(float x = 50, float y = 50)
    {
        const D3DXVECTOR2 at(x, y);
        return new CTree(&at);
    }
    template <class T>
    static T* Control(int id)
    {
        // The dialog must be open, as GetDialog() is dereferenced unchecked; an unknown number or
        // a wrong widget type gives null.
        return CTreeDialog::GetDialog()->findChild<T*>(QString::number(id));
    }
    static QString Text(int id) { return Control<QLabel>(id)->text(); }
    static void Slide(int id, int position)
    {
        QSlider* slider = Control<QSlider>(id);
        // Pressing, moving and releasing runs the signals of a mouse drag, which setValue alone
        // would not: sliderMoved is emitted only while the slider is down.
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
        slider->setSliderDown(false);
    }

    QWidget m_main;
};

TEST_F(TreeDialogTest, aSpinClickScalesItsParameterByThreePercentEitherWay)
{
    CTree* tree = Plant();
    CTree::ShowPropertiesDialog(tree);
    ASSERT_NE(nullptr, CTreeDialog::GetDialog());
    EXPECT_EQ("Tree properties", CTreeDialog::GetDialog()->windowTitle());
    struct Spin {
        int id;
        float TREEPARAMETERS::*value;
    };
    const Spin spins[] = {{1387, &TREEPARAMETERS::fInitialLength},
                          {1076, &TREEPARAMETERS::fGenerationalLengthFactor},
                          {1524, &TREEPARAMETERS::fChildAngle},
                          {1497, &TREEPARAMETERS::fChildrenPerNode}};
    for (const Spin& s : spins) {
        SCOPED_TRACE(s.id);
        QSpinBox* spin = Control<QSpinBox>(s.id);
        ASSERT_NE(nullptr, spin);
        // Copied before any click, because every later expectation is measured from this starting
        // value.
        const float before = tree->Parameters().*s.value;
        EXPECT_EQ(QString::number(double(before)), spin->text()) << "the spinner shows its parameter";
        spin->stepUp();
        EXPECT_FLOAT_EQ(before * 1.03f, tree->Parameters().*s.value);
        EXPECT_EQ(50, spin->value()) << "back in the middle for the next click";
        EXPECT_EQ(QString::number(double(before * 1.03f)), spin->text()) << "and the parameter after the click";
        spin->stepDown();
        // Two steps down from before × 1.03 pass through the start to before / 1.03, so a down
        // click divides by 1.03 rather than multiplying by 0.97.
        spin->stepDown();
        EXPECT_FLOAT_EQ(before / 1.03f, tree->Parameters().*s.value);
    }
    EXPECT_EQ("4.85", Text(933).left(4)) << "the initial length's text follows: 5 / 1.03";
}

TEST_F(TreeDialogTest, theTrackbarsSetTheVariancesAndTheTextsShowTheRanges)
{
    CTree* tree = Plant();
    CTree::ShowPropertiesDialog(tree);
    // Full scale is 0.9, so 0.6 stands at 666.67, cut to 666.
    EXPECT_EQ(int(0.6f / 0.9f * 1000), Control<QSlider>(1031)->value());
    EXPECT_EQ("5", Text(933));
    // The variances as the trackbars show them: 666 and 333 of 1000.
    EXPECT_EQ("0.42018 to 0.77982", Text(934));
    // The bounds are centre × (1 ± variance / 2), with the variance taken from the whole slider
    // position: 333 gives 0.2997, hence 1 ± 0.14985. Likewise 666 gives 0.5994 and 0.6 ± 0.17982
    // above, not the 0.42 to 0.78 of an exact 0.6.
    EXPECT_EQ("0.85015 to 1.14985", Text(935));
    EXPECT_EQ("4 to 7", Text(936));
    EXPECT_EQ(QString("Nodes: %1").arg(tree->GetNodeCount()), Text(930));
    EXPECT_EQ(QString("Polys: %1").arg(tree->GetIndexCount() / 3), Text(931));
    EXPECT_GT(tree->GetIndexCount(), 0);

    Slide(1031, 1000);
    EXPECT_FLOAT_EQ(0.9f, tree->Parameters().fLengthVariance);
    Slide(1525, 0);
    EXPECT_FLOAT_EQ(0.0f, tree->Parameters().fChildAngleVariance);
    EXPECT_EQ("1 to 1", Text(935)) << "both bounds even when they agree";
    Slide(1526, 0);
    EXPECT_FLOAT_EQ(0.0f, tree->Parameters().fChildrenVariance);
    EXPECT_EQ("6", Text(936)) << "one number when the children bounds agree";
    // Without variance in the children each node has exactly six, so five generations give a fixed
    // total of 1555.
    EXPECT_EQ(1 + 6 + 36 + 216 + 1296, tree->GetNodeCount()) << "regrown at once";
    EXPECT_EQ(QString("Nodes: %1").arg(tree->GetNodeCount()), Text(930));
}

TEST_F(TreeDialogTest, theDialogFollowsANewTreeClosesWithItsTreeAndReopensWhereItWasLeft)
{
    CTree* first = Plant(20, 20);
    CTree::ShowPropertiesDialog(first);
    EXPECT_EQ(first, CTreeDialog::GetTree());
    CTreeDialog::GetDialog()->move(40, 60);
    // The position is read back rather than assumed to be (40, 60), and serves as the reference
    // for both the switch of trees and the reopening.
    const QPoint left = CTreeDialog::GetDialog()->pos();
    CTree* second = Plant(30, 30);
    ASSERT_NE(nullptr, CTreeDialog::GetDialog());
    EXPECT_EQ(second, CTreeDialog::GetTree());
    EXPECT_EQ(left, CTreeDialog::GetDialog()->pos());
    // The tree not shown is deleted first; in the other order the dialog would already be closed
    // and this case would go untested.
    delete first;
    EXPECT_EQ(second, CTreeDialog::GetTree()) << "another tree's deletion leaves it open";
    delete second;
    EXPECT_EQ(nullptr, CTreeDialog::GetDialog());
    CTree* third = Plant(40, 40);
    EXPECT_EQ(nullptr, CTreeDialog::GetDialog()) << "planting alone opens nothing";
    CTree::ShowPropertiesDialog(third);
    EXPECT_EQ(left, CTreeDialog::GetDialog()->pos());
}

} // namespace
