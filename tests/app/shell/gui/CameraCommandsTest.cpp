// The camera's commands in the main window: "Flywheel settings..." opens
// the settings dialog, once.
#include "TalvexFixture.h"
#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "view/Camera.h"
#include "view/FlywheelDialog.h"

#include <cstring>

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

// A new camera window starts as a copy of the main camera's view, the point
// it orbits about included.
TEST_F(CameraCommandsTest, aNewCameraWindowOrbitsTheMainCamerasPivot)
{
    Make(1);
    CCamera* main = CCamera::GetMainCamera();
    ASSERT_NE(nullptr, main);
    D3DXMATRIX pivot;
    D3DXMatrixTranslation(&pivot, 320, 280, 12);
    main->SetPivot(&pivot);
    Command(cmd::kNewCameraWindow);
    CCamera* window = CCamera::GetFirstCamera();
    ASSERT_NE(main, window);
    EXPECT_EQ(CCamera::kKindWindow, window->GetKind());
    EXPECT_EQ(0, std::memcmp(main->GetPivotMatrix(), window->GetPivotMatrix(), sizeof(D3DXMATRIX)));
}

} // namespace
