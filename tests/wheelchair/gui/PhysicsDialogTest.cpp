// The "Wheelchair physics" dialog: it first opens in the main window's
// bottom-right corner, its trackbars set the settings live, "Restore
// defaults" puts settings and trackbars back, a second opening does
// nothing, and it reopens where it was closed.
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "support/TempFolder.h"
#include "wheelchair/WheelchairPhysics.h"
#include "wheelchair/WheelchairPhysicsDialog.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class PhysicsDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        CWheelchairPhysics::RestoreDefaults();
        m_main.resize(800, 600);
        m_main.show();
        testsupport::WaitUntilOnScreen(&m_main);
        CGameObject::SetMainWindow(platform::HandleFromWidget(&m_main));
    }
    void TearDown() override
    {
        CloseDialog();
        CGameObject::SetMainWindow(nullptr);
        CWheelchairPhysics::RestoreDefaults();
    }
    static void CloseDialog()
    {
        CWheelchairPhysicsDialog::Close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QSlider* Slider(int id)
    {
        return CWheelchairPhysicsDialog::GetDialog()->findChild<QSlider*>(QString::number(id));
    }
    static void Slide(int id, int position)
    {
        QSlider* slider = Slider(id);
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
        slider->setSliderDown(false);
    }

    QWidget m_main;
};

// First in the file: the place is remembered for the rest of the run once
// the dialog has been closed.
TEST_F(PhysicsDialogTest, theFirstOpeningSitsInTheBottomRightCornerOfTheMainWindow)
{
    // Whole on the offscreen screen (800 by 800), as the dialog is kept.
    m_main.setGeometry(30, 40, 700, 600);
    QApplication::processEvents();
    CWheelchairPhysicsDialog::Show();
    QWidget* dialog = CWheelchairPhysicsDialog::GetDialog();
    ASSERT_NE(nullptr, dialog);
    testsupport::WaitUntilOnScreen(dialog);
    const QRect client(m_main.mapToGlobal(QPoint(0, 0)), m_main.size());
    EXPECT_EQ(client.bottomRight(), dialog->frameGeometry().bottomRight());
    EXPECT_LT(dialog->frameGeometry().width(), client.width());
}

TEST_F(PhysicsDialogTest, theCameraTrackbarsRightEndAndRestoreDefaults)
{
    CWheelchairPhysicsDialog::Show();
    ASSERT_NE(nullptr, CWheelchairPhysicsDialog::GetDialog());
    EXPECT_EQ(333, Slider(1036)->value());
    Slide(1036, 1000);
    EXPECT_FLOAT_EQ(10.995575f, CWheelchairPhysics::Get().fCamTurnRate);
    Slide(1031, 500);
    EXPECT_FLOAT_EQ(1.6f, CWheelchairPhysics::Get().fTopSpeed);
    auto* restore = CWheelchairPhysicsDialog::GetDialog()->findChild<QPushButton*>("1523");
    ASSERT_NE(nullptr, restore);
    restore->click();
    EXPECT_FLOAT_EQ(4.712389f, CWheelchairPhysics::Get().fCamTurnRate);
    EXPECT_FLOAT_EQ(1.0f, CWheelchairPhysics::Get().fTopSpeed);
    EXPECT_EQ(333, Slider(1036)->value());
    EXPECT_EQ(166, Slider(1031)->value());
}

TEST_F(PhysicsDialogTest, aSecondOpeningDoesNothingAndItReopensWhereItWasClosed)
{
    CWheelchairPhysicsDialog::Show();
    QWidget* first = CWheelchairPhysicsDialog::GetDialog();
    ASSERT_NE(nullptr, first);
    CWheelchairPhysicsDialog::Show();
    EXPECT_EQ(first, CWheelchairPhysicsDialog::GetDialog());
    // A user moves a window the window manager has framed.
    testsupport::WaitUntilOnScreen(first);
    first->move(40, 60);
    const QPoint left = first->pos();
    CloseDialog();
    EXPECT_EQ(nullptr, CWheelchairPhysicsDialog::GetDialog());
    CWheelchairPhysicsDialog::Show();
    ASSERT_NE(nullptr, CWheelchairPhysicsDialog::GetDialog());
    testsupport::WaitUntilOnScreen(CWheelchairPhysicsDialog::GetDialog());
    EXPECT_EQ(left, CWheelchairPhysicsDialog::GetDialog()->pos());
}

// A wheelchair made while the dialog is open reads the settings file: the
// trackbars show what the chair will drive with, not what was slid before.
TEST_F(PhysicsDialogTest, theTrackbarsFollowSettingsReadFromTheFile)
{
    CWheelchairPhysicsDialog::Show();
    ASSERT_NE(nullptr, CWheelchairPhysicsDialog::GetDialog());
    Slide(1031, 900);
    testsupport::TempFolder folder;
    const std::string path = folder.File("WheelchairPhysics.xml");
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<WheelchairPhysics TopSpeed=\"1.6\" CamTurnRate=\"10.995575\"/>\n";
    CWheelchairPhysics::Load(path.c_str());
    EXPECT_FLOAT_EQ(1.6f, CWheelchairPhysics::Get().fTopSpeed);
    EXPECT_EQ(500, Slider(1031)->value());
    EXPECT_EQ(1000, Slider(1036)->value());
}

} // namespace
