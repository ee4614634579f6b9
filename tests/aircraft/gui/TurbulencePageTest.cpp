// The Turbulence page's trackbars and labels.
#include "aircraft/DroneAircraft.h"
#include "aircraft/TurbulencePage.h"

#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

class TurbulencePageTest : public testing::Test {
protected:
    // The settings are shared by the whole class, so each test hands them back at their defaults;
    // the page test reads its first labels from them.
    void TearDown() override { CDroneAircraft::GetTurbulenceSettings() = CDroneAircraft::TurbulenceSettings(); }

    // Plays a drag by hand: the slider is held, moved and let go, so the page sees the same
    // signals as from the mouse, ending with the release.
    static void Release(QSlider* slider, int position)
    {
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
        slider->setSliderDown(false);
    }
};

TEST_F(TurbulencePageTest, theTrackbarScalesMapPositionsToSettings)
{
    using P = CTurbulencePage;
    // The event rate is logarithmic about its middle: 0.2 * exp((position - 250) / 100), which
    // gives 0.2 * exp(2.5) = 2.4365 at position 500.
    const struct {
        P::Setting setting;
        int position;
        float value;
    } cases[] = {{P::kEventRate, 250, 0.2f},      {P::kEventRate, 0, 0.0164170f},  {P::kEventRate, 500, 2.43650f},
                 {P::kDecayRate, 250, 0.2f},      {P::kAttackRate, 0, 0.001f},     {P::kAttackRate, 500, 0.5f},
                 {P::kMaxDisplacement, 0, 0.01f}, {P::kMaxDisplacement, 500, 1.0f}, {P::kMaxAngle, 500, 0.1f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(c.value, P::PositionToValue(c.setting, c.position), 1e-4f) << c.setting << " " << c.position;
        EXPECT_NEAR(c.position, P::ValueToPosition(c.setting, c.value), 1) << c.setting << " " << c.position;
    }
}

TEST_F(TurbulencePageTest, opensOnTheSettingsAndATrackbarChangesItsSettingAtOnce)
{
    CTurbulencePage page(nullptr);
    const CDroneAircraft::TurbulenceSettings defaults;
    // The expected position comes from the page's own conversion: the default rate 0.0270671 is
    // 0.2 * exp(-2), which is position 50.
    EXPECT_EQ(CTurbulencePage::ValueToPosition(CTurbulencePage::kEventRate, defaults.fEventRate),
              page.GetTrackbar(CTurbulencePage::kEventRate)->value());
    EXPECT_EQ("Event rate: 0.0270671", page.GetLabel(CTurbulencePage::kEventRate)->text());
    EXPECT_EQ("Max angle: 0.1", page.GetLabel(CTurbulencePage::kMaxAngle)->text());
    EXPECT_EQ("Max displ: 0.01", page.GetLabel(CTurbulencePage::kMaxDisplacement)->text());
    Release(page.GetTrackbar(CTurbulencePage::kEventRate), 250);
    // The middle position makes the exponent zero, so the setting is 0.2 itself. It is read from
    // the class, not from the page, to show that the change has gone through.
    EXPECT_FLOAT_EQ(0.2f, CDroneAircraft::GetTurbulenceSettings().fEventRate);
    EXPECT_EQ("Event rate: 0.2", page.GetLabel(CTurbulencePage::kEventRate)->text());
    Release(page.GetTrackbar(CTurbulencePage::kAttackRate), 500);
    EXPECT_FLOAT_EQ(0.5f, CDroneAircraft::GetTurbulenceSettings().fAttackRate);
    EXPECT_EQ("Attack rate: 0.5", page.GetLabel(CTurbulencePage::kAttackRate)->text());
}

} // namespace
