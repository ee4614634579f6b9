/*
 * Works the sound dialog through its real widgets while no output device is available. The fixture
 * starts sound, sets a known master volume and shows a parent window; a test then opens the dialog
 * through CSound, acts on the slider, mute box or window, and reads the result back from CSound or
 * CSoundDialog. Volume, mute and device availability outlive a test, so TearDown puts them back.
 */
#include "app/audio/Sound.h"
#include "app/audio/SoundDialog.h"
#include "platform/audio/DirectSound.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "support/OnScreen.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QSlider>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SoundDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Comes before InitDirectSound, which has to succeed without a device.
        platform::audio::SetOutputDeviceAvailable(false);
        ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
        CSound::SetMasterVolume(0.6f);
        m_parent = std::make_unique<QWidget>();
        m_parent->setGeometry(100, 100, 600, 400);
        m_parent->show();
        testsupport::WaitUntilOnScreen(m_parent.get());
    }
    void TearDown() override
    {
        // The dialog is closed and pending events are run before the sound beneath it is shut
        // down.
        CSoundDialog::Close();
        QApplication::processEvents();
        CSound::SetMuted(0);
        CSound::SetMasterVolume(1.0f);
        CSound::ShutdownDirectSound();
        platform::audio::SetOutputDeviceAvailable(true);
    }
    void Open() { CSound::OpenSoundDialog(platform::HandleFromWidget(m_parent.get())); }

    std::unique_ptr<QWidget> m_parent;
};

TEST_F(SoundDialogTest, theSliderShowsAndSetsTheMasterVolumeAndTheBoxMutes)
{
    Open();
    HWND dialog = CSoundDialog::GetDialog();
    ASSERT_NE(nullptr, dialog);
    Open();
    EXPECT_EQ(dialog, CSoundDialog::GetDialog()) << "one at a time";
    EXPECT_EQ("Sound control", platform::WidgetFromHandle(dialog)->windowTitle());
    QSlider* slider = CSoundDialog::GetSlider();
    // The slider counts thousandths of the volume: 0.6 stands at 600.
    EXPECT_EQ(600, slider->value());
    EXPECT_EQ(0, slider->singleStep());

    // One page step is 100 units, taking 0.6 to 0.5.
    slider->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_FLOAT_EQ(0.5f, CSound::GetMasterVolume());
    // A plain QSlider would jump to its minimum on Home; this one has to stay at 500.
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(slider, &home);
    EXPECT_EQ(500, slider->value()) << "the thumb stays with the volume";
    EXPECT_FLOAT_EQ(0.5f, CSound::GetMasterVolume()) << "Home (code 6) leaves the volume";
    slider->setSliderPosition(300);
    EXPECT_FLOAT_EQ(0.3f, CSound::GetMasterVolume()) << "the thumb dragged";

    CSoundDialog::GetMuteBox()->click();
    EXPECT_EQ(1, CSound::IsMuted());
    CSoundDialog::GetMuteBox()->click();
    EXPECT_EQ(0, CSound::IsMuted());
}

TEST_F(SoundDialogTest, theFirstOpeningSitsOnTheParentsBottomLeftAndLaterOnesWhereItWas)
{
    Open();
    QWidget* dialog = platform::WidgetFromHandle(CSoundDialog::GetDialog());
    testsupport::WaitUntilOnScreen(dialog, m_parent.get());
    EXPECT_EQ(m_parent->frameGeometry().left(), dialog->frameGeometry().left());
    EXPECT_EQ(m_parent->frameGeometry().bottom(), dialog->frameGeometry().bottom());
    // A place well away from the parent's bottom left, so the second opening cannot pass by using
    // the first one's rule.
    dialog->move(150, 160);
    CSoundDialog::Close();
    QApplication::processEvents();
    EXPECT_EQ(nullptr, CSoundDialog::GetDialog());
    Open();
    // The handle is asked for again because the widget behind the earlier pointer has been closed.
    testsupport::WaitUntilOnScreen(platform::WidgetFromHandle(CSoundDialog::GetDialog()));
    EXPECT_EQ(QPoint(150, 160), platform::WidgetFromHandle(CSoundDialog::GetDialog())->pos());
}

} // namespace
