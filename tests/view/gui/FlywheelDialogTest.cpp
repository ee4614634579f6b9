// The "Flywheel Settings" dialog driven as a user would: each trackbar sets
// its setting at once, "Restore Defaults" puts back the defaults, and what
// the dialog set survives a restart through the registry.
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "support/TempFolder.h"
#include "view/Camera.h"
#include "view/FlywheelDialog.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the dialog's sliders through CFlywheelDialog and reads the result from CCamera's static
// settings. The fixture starts each test from the default settings, a temporary configuration
// folder and a dialog opened over a visible parent window. Setting turns a trackbar index into the
// matching field, so the tests can loop over trackbars and compare values. Because the settings,
// the recorded messages, the main window handle and the environment variable outlive a test,
// TearDown has to put them back.
float Setting(int nIndex)
{
    const CCamera::FLYWHEELSETTINGS& s = CCamera::s_FlywheelSettings;
    // The order is that of the trackbar indices and must match the rows and lists in the tests
    // below; nIndex is not checked, so it must be 0 to 5.
    const float values[] = {s.fFreeLook, s.fSwingAbout, s.fComeToRest, s.fZoomIntensity, s.fInitialVelocity, s.fStrafe};
    return values[nIndex];
}

class FlywheelDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* previous = std::getenv("BRELMORA_CONFIG_DIR");
        m_bHadConfigDir = previous != nullptr;
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        m_previousConfigDir = previous ? previous : "";
        setenv("BRELMORA_CONFIG_DIR", m_folder.Path().c_str(), 1);
        CCamera::s_FlywheelSettings = CCamera::kDefaultFlywheelSettings;
        CMessageService::SetRecording(true);
        CMessageService::ClearRecorded();
        // A made-up handle with no window behind it; the move test only compares it with the one
        // in the recorded messages.
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        m_parent = std::make_unique<QWidget>();
        m_parent->setGeometry(100, 100, 700, 500);
        m_parent->show();
        // The dialog is placed against the parent's frame, so the parent must be on screen before
        // the dialog opens.
        testsupport::WaitUntilOnScreen(m_parent.get());
        CCamera::ShowFlywheelSettingsDialog(platform::HandleFromWidget(m_parent.get()));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The dialog closes, and its events run, while the parent it was opened over still exists.
        CFlywheelDialog::Close();
        QApplication::processEvents();
        m_parent.reset();
        CGameObject::DeleteAll();
        CGameObject::SetMainWindow(nullptr);
        CMessageService::SetRecording(false);
        CMessageService::ClearRecorded();
        CCamera::s_FlywheelSettings = CCamera::kDefaultFlywheelSettings;
        if (m_bHadConfigDir)
            setenv("BRELMORA_CONFIG_DIR", m_previousConfigDir.c_str(), 1);
        else
            unsetenv("BRELMORA_CONFIG_DIR");
    }

    testsupport::TempFolder m_folder;
    std::unique_ptr<QWidget> m_parent;
    // Tells a variable that was unset from one set to an empty string, which m_previousConfigDir
    // alone could not.
    bool m_bHadConfigDir = false;
    std::string m_previousConfigDir;
};

TEST_F(FlywheelDialogTest, eachTrackbarSetsItsSettingAtOnceOverItsOwnRange)
{
    struct Case {
        int id;
        float atZero;
        float atHundred;
    };
    // Rows follow the trackbar index, not a run of ids: index 5 has id 854, after 849.
    const Case cases[] = {{845, 0.01f, 0.5f}, {846, 0.1f, 3.5f}, {847, 0.9f, 1.0f},
                          {848, 0.05f, 0.4f}, {849, 5, 80},      {854, 1, 75}};
    for (int i = 0; i < CFlywheelDialog::kTrackbarCount; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.id);
        QSlider* trackbar = CFlywheelDialog::GetTrackbar(i);
        ASSERT_NE(nullptr, trackbar);
        EXPECT_EQ(QString::number(c.id), trackbar->objectName());
        EXPECT_EQ(0, trackbar->minimum());
        EXPECT_EQ(100, trackbar->maximum());
        trackbar->setSliderPosition(0);
        EXPECT_NEAR(c.atZero, Setting(i), 1e-5f);
        trackbar->setSliderPosition(100);
        EXPECT_NEAR(c.atHundred, Setting(i), 1e-4f);
        // The midpoint shows the scale is linear: index 0 gives (0.01 + 0.5) / 2 = 0.255, index 5
        // gives (1 + 75) / 2 = 38.
        trackbar->setSliderPosition(50);
        EXPECT_NEAR((c.atZero + c.atHundred) / 2, Setting(i), 1e-4f);
    }
}

TEST_F(FlywheelDialogTest, restoreDefaultsPutsBackTheDefaultsAndTheirThumbs)
{
    // 90 is none of the default thumb positions, so each thumb has to move back.
    for (int i = 0; i < CFlywheelDialog::kTrackbarCount; ++i)
        CFlywheelDialog::GetTrackbar(i)->setValue(90);
    auto* restore = CFlywheelDialog::GetDialog()->findChild<QPushButton*>(
        QString::number(CFlywheelDialog::kRestoreDefaultsButton));
    ASSERT_NE(nullptr, restore);
    EXPECT_EQ("Restore Defaults", restore->text());
    restore->click();
    // Defaults as whole steps of each range: free look 0.34 lies (0.34 - 0.01) / 0.49 = 67.3 %
    // along, so its thumb stands at 67.
    const int thumbs[] = {67, 14, 20, 14, 49, 12};
    const CCamera::FLYWHEELSETTINGS& d = CCamera::kDefaultFlywheelSettings;
    const float defaults[] = {d.fFreeLook, d.fSwingAbout, d.fComeToRest, d.fZoomIntensity, d.fInitialVelocity, d.fStrafe};
    for (int i = 0; i < CFlywheelDialog::kTrackbarCount; ++i) {
        EXPECT_EQ(thumbs[i], CFlywheelDialog::GetTrackbar(i)->value()) << i;
        // Position 67 by itself would mean about 0.338, so this fails if moving the thumb writes
        // its rounded value over the default 0.34.
        EXPECT_FLOAT_EQ(defaults[i], Setting(i)) << "placing the thumb keeps the exact default " << i;
    }
}

TEST_F(FlywheelDialogTest, whatTheDialogSetSurvivesARestart)
{
    CFlywheelDialog::GetTrackbar(2)->setSliderPosition(50);
    CFlywheelDialog::GetTrackbar(4)->setSliderPosition(100);
    new CCamera(); // saving needs a current camera
    CCamera::SaveFlywheelSettings();
    // Zeroed so that the values checked below can only come from the load.
    CCamera::s_FlywheelSettings = {};
    CCamera::LoadFlywheelSettings();
    EXPECT_NEAR(0.95f, CCamera::s_FlywheelSettings.fComeToRest, 1e-6f);
    EXPECT_FLOAT_EQ(80, CCamera::s_FlywheelSettings.fInitialVelocity);
    // Trackbar 0 was not touched, so its default must come through the save as well.
    EXPECT_FLOAT_EQ(0.34f, CCamera::s_FlywheelSettings.fFreeLook);
}

TEST_F(FlywheelDialogTest, itOpensOnceAtTheParentsBottomRightAndRedrawsTheViewWhenMoved)
{
    QWidget* dialog = CFlywheelDialog::GetDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Flywheel Settings", dialog->windowTitle());
    testsupport::WaitUntilOnScreen(dialog, m_parent.get());
    EXPECT_EQ(m_parent->frameGeometry().right(), dialog->frameGeometry().right());
    EXPECT_EQ(m_parent->frameGeometry().bottom(), dialog->frameGeometry().bottom());
    // 5 is far from the default thumb 67, so a dialog built afresh by the second call would show.
    CFlywheelDialog::GetTrackbar(0)->setValue(5);
    CCamera::ShowFlywheelSettingsDialog(platform::HandleFromWidget(m_parent.get()));
    EXPECT_EQ(dialog, CFlywheelDialog::GetDialog()) << "one at a time";
    EXPECT_EQ(5, CFlywheelDialog::GetTrackbar(0)->value()) << "left as it was";

    // Drops what opening the dialog and moving the slider recorded, leaving only messages sent
    // from the move on.
    CMessageService::ClearRecorded();
    dialog->move(dialog->pos() + QPoint(-30, -20));
    QApplication::processEvents();
    const std::vector<AppMessage>& sent = CMessageService::GetRecorded();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const AppMessage& m) {
        return m.hWnd == CGameObject::GetMainWindow() && m.uMsg == WM_APP_RENDER_FRAME;
    }));

    dialog->close();
    QApplication::processEvents();
    EXPECT_EQ(nullptr, CFlywheelDialog::GetDialog());
}

} // namespace
