// The "RF Source Properties" and "COM Jamming" dialogs on the offscreen
// platform.
#include "mission/MissionFixture.h"

#include "aircraft/DroneAircraft.h"
#include "mission/ComJammingDialog.h"
#include "mission/RFSource.h"
#include "mission/RFSourceDialog.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QWidget>

namespace {

using namespace missiontest;

// Gives the RF sources a main window, then works the sliders and check boxes of both dialogs and
// reads the results from the source or from the aircraft's jamming level. The dialogs, the sources
// and the level are reached through static functions, so TearDown has to reset them between tests.
class RFSourceDialogTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        m_main.resize(800, 600);
        CGameObject::SetMainWindow(platform::HandleFromWidget(&m_main));
    }
    void TearDown() override
    {
        // The dialogs close first, so neither still shows a source when DeleteAll removes them.
        // The level returns to 2%, which the COM jamming test expects to find when it first opens
        // its dialog.
        CRFSourceDialog::Close();
        CComJammingDialog::Close();
        CDroneAircraft::SetComJammingLevel(0.02f);
        CRFSource::DeleteAll();
        MissionTest::TearDown();
        CGameObject::SetMainWindow(nullptr);
    }
    static void Release(QSlider* slider, int position)
    {
        // Pressing, moving and letting go makes Qt emit the same signals as a user's drag,
        // including the final sliderReleased.
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
        slider->setSliderDown(false);
    }

    QWidget m_main;
};

TEST_F(RFSourceDialogTest, theStrengthTrackbarSpansOneHundredToTwoThousandMetresTopDown)
{
    auto* s = new CRFSource(250, 120, 40, CRFSource::kComJammer);
    s->ShowPropertiesDialog();
    ASSERT_TRUE(CRFSourceDialog::IsOpen());
    EXPECT_EQ(CRFSource::GetPropertiesDialog(), CRFSourceDialog::GetDialog());
    QSlider* strength = CRFSourceDialog::GetStrength();
    // The bar runs downwards: position = 2100 - metres. The radius of 40 grid units is 400 m, so
    // the bar stands at 2100 - 400 = 1700.
    EXPECT_EQ(1700, strength->value()) << "400 m";
    EXPECT_EQ("400 meters", CRFSourceDialog::GetStrengthText()->text());
    const struct {
        int position;
        float metres;
        const char* text;
    } cases[] = {{100, 2000, "2000 meters"}, {2000, 100, "100 meters"}, {1100, 1000, "1000 meters"}};
    for (const auto& c : cases) {
        Release(strength, c.position);
        // The source keeps its radius in grid units of 10 m, so position 1100 means 1000 m and a
        // radius of 100.
        EXPECT_FLOAT_EQ(CTerrain::MetersToGrid(c.metres), s->GetRadius());
        EXPECT_EQ(c.text, CRFSourceDialog::GetStrengthText()->text());
    }
    auto* x = CRFSourceDialog::GetDialog()->findChild<QLabel*>("1112");
    auto* altitude = CRFSourceDialog::GetDialog()->findChild<QLabel*>("1115");
    ASSERT_NE(nullptr, x);
    // The same scale applies to the position: 250 grid units are 2500 m.
    EXPECT_EQ("2.5 km", x->text());
    EXPECT_EQ("100 m", altitude->text());
}

TEST_F(RFSourceDialogTest, theCheckBoxesShowAndSetTheModesAndSpoofingCannotBeTicked)
{
    auto* s = new CRFSource(50, 50, 40, CRFSource::kComJammer);
    s->ShowPropertiesDialog();
    EXPECT_TRUE(CRFSourceDialog::GetModeBox(0)->isChecked());
    EXPECT_FALSE(CRFSourceDialog::GetModeBox(1)->isChecked());
    EXPECT_FALSE(CRFSourceDialog::GetModeBox(2)->isEnabled());
    // Each click toggles one flag: GPS jamming and the footprint go on, COM jamming goes off. The
    // flags are compared as a whole, so a bit left over from the first mode would fail the test.
    CRFSourceDialog::GetModeBox(1)->click();
    CRFSourceDialog::GetModeBox(3)->click();
    CRFSourceDialog::GetModeBox(0)->click();
    EXPECT_EQ(CRFSource::kGpsJammer | CRFSource::kShowFootprint, s->GetModeFlags());
}

TEST_F(RFSourceDialogTest, theDialogFollowsNewSourcesAndClosesWithItsSource)
{
    auto* first = new CRFSource(50, 50, 40, CRFSource::kComJammer);
    first->ShowPropertiesDialog();
    auto* second = new CRFSource(60, 60, 10, CRFSource::kGpsJammer);
    EXPECT_EQ(second, CRFSourceDialog::GetSource()) << "a new source takes the open dialog";
    EXPECT_TRUE(CRFSourceDialog::GetModeBox(1)->isChecked());
    // The dialog has moved on to the second source, so the first one's deletion must not close it;
    // deleting the source it shows does.
    delete first;
    EXPECT_TRUE(CRFSourceDialog::IsOpen()) << "it shows another source";
    // The huge raise would go far past the scale's end; the strength stops at its maximum of 2000
    // m.
    second->RotateAndRaise(0, 1e6f);
    EXPECT_EQ("2000 meters", CRFSourceDialog::GetStrengthText()->text()) << "right-dragging refreshes it";
    delete second;
    EXPECT_FALSE(CRFSourceDialog::IsOpen());
}

TEST_F(RFSourceDialogTest, theComJammingSliderSetsTheLevelTopDownAndKeepsItOnReopening)
{
    CComJammingDialog::Open(platform::HandleFromWidget(&m_main));
    ASSERT_TRUE(CComJammingDialog::IsOpen());
    EXPECT_EQ("2%", CComJammingDialog::GetText()->text());
    // The bar counts from the top: value = 100 - percent, so 2% stands at 98, and position 0 means
    // full jamming.
    EXPECT_EQ(98, CComJammingDialog::GetSlider()->value());
    Release(CComJammingDialog::GetSlider(), 0);
    EXPECT_EQ(1.0f, CDroneAircraft::GetComJammingLevel());
    EXPECT_EQ("100%", CComJammingDialog::GetText()->text());
    Release(CComJammingDialog::GetSlider(), 100);
    EXPECT_EQ(0.0f, CDroneAircraft::GetComJammingLevel());
    EXPECT_EQ("0%", CComJammingDialog::GetText()->text());
    QWidget* window = CComJammingDialog::GetWindow();
    // With a dialog already open, the call keeps that window, even though it passes no parent.
    CComJammingDialog::Open(nullptr);
    EXPECT_EQ(window, CComJammingDialog::GetWindow()) << "one dialog at most";
    // The level belongs to CDroneAircraft and not to the dialog, so it outlives the window and the
    // reopened dialog reads 0% from it.
    CComJammingDialog::Close();
    EXPECT_FALSE(CComJammingDialog::IsOpen());
    CComJammingDialog::Open(platform::HandleFromWidget(&m_main));
    EXPECT_EQ("0%", CComJammingDialog::GetText()->text());
    EXPECT_EQ(100, CComJammingDialog::GetSlider()->value());
}

} // namespace
