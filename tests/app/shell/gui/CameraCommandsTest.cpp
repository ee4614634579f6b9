// The camera's commands in the main window: "Flywheel settings..." opens
// the settings dialog, once.
#include "TalvexFixture.h"
#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "view/FlywheelDialog.h"

#include <QApplication>
#include <QWidget>

namespace {

class CameraCommandsTest : public testsupport::TalvexFixture {
protected:
    void TearDown() override
    {
        CFlywheelDialog::Close();
        QApplication::processEvents();
        TalvexFixture::TearDown();
    }
    void Command(int id) { SendMessage(m_app->GetHwnd(), WM_COMMAND, WPARAM(id), 0); }
};

TEST_F(CameraCommandsTest, flywheelSettingsOpensItsDialogOnce)
{
    Make(1);
    EXPECT_EQ(nullptr, CFlywheelDialog::GetDialog());
    Command(cmd::kFlywheelSettings);
    QWidget* dialog = CFlywheelDialog::GetDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->isVisible());
    Command(cmd::kFlywheelSettings);
    EXPECT_EQ(dialog, CFlywheelDialog::GetDialog());
}

} // namespace
