// The mud dialog driven as a user would: its trackbar muddies the selected
// vehicle or, with nothing selected, the player's; its button reloads the
// mud texture from the models folder and keeps the old one when it cannot.
#include "vehicles/VehicleFixture.h"

#include "app/services/AppMessages.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "vehicles/MudShaderDialog.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace vehicletest {
namespace {

// These tests drive an open mud dialog through the static getters of CMudShaderDialog and judge it
// by what it leaves behind. SetUp shows a parent widget, waits until it is on screen and opens the
// dialog on it, so each test starts with the controls in place. The effects are read back from the
// mud amounts of the vehicles, the texture held by CMesh, the log lines and the recorded
// application messages. Log and messages gather over time, so a test empties them before the step
// it wants to judge alone.
class MudShaderDialogTest : public VehicleTest {
protected:
    void SetUp() override
    {
        VehicleTest::SetUp();
        m_parent = std::make_unique<QWidget>();
        m_parent->setGeometry(100, 100, 600, 400);
        m_parent->show();
        testsupport::WaitUntilOnScreen(m_parent.get());
        ShowMudShaderDialog(platform::HandleFromWidget(m_parent.get()));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The dialog goes first and its pending events are processed while the parent still
        // exists; the base fixture is torn down last.
        CMudShaderDialog::Close();
        QApplication::processEvents();
        m_parent.reset();
        VehicleTest::TearDown();
    }
    // Searches every line LogLines returns, so a failure logged earlier in the same test still
    // counts until StartEmptyLog is called.
    static bool LoggedFailure()
    {
        const std::vector<std::string> lines = testsupport::LogLines();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Failed to reload the mud texture") != std::string::npos;
        });
    }

    std::unique_ptr<QWidget> m_parent;
};

TEST_F(MudShaderDialogTest, theTrackbarMuddiesTheSelectedVehicleOrElseThePlayers)
{
    CVehicle* player = Place(VehicleRecord(), 30, 30);
    CVehicle* other = Place(VehicleRecord(), 60, 60);
    const D3DXVECTOR3 there(80, 20, 0);
    CMeshObject* prop = new CMeshObject(&there, Record("Prop.x", {-1, -1, 0}, {1, 1, 1}));
    QSlider* trackbar = CMudShaderDialog::GetTrackbar();
    ASSERT_NE(nullptr, trackbar);
    EXPECT_EQ(CMudShaderDialog::kMinPosition, trackbar->minimum());
    EXPECT_EQ(CMudShaderDialog::kMaxPosition, trackbar->maximum());

    CGameObject::SetSelected(other);
    // Positions are hundredths of the mud amount: 80 gives 0.8 and 100 gives 1.0.
    trackbar->setSliderPosition(80);
    EXPECT_FLOAT_EQ(0.8f, other->GetMudAmount());
    EXPECT_FLOAT_EQ(CVehicle::kMinMud, player->GetMudAmount());

    CGameObject::SetSelected(nullptr);
    trackbar->setSliderPosition(100);
    EXPECT_FLOAT_EQ(1.0f, player->GetMudAmount());
    EXPECT_FLOAT_EQ(0.8f, other->GetMudAmount());

    // Anything else selected takes no mud, and no vehicle is muddied for it.
    CGameObject::SetSelected(prop);
    // A vehicle muddied here would show 0.6, which differs from both the 1.0 and the 0.8 they
    // already hold.
    trackbar->setSliderPosition(60);
    EXPECT_FLOAT_EQ(1.0f, player->GetMudAmount());
    EXPECT_FLOAT_EQ(0.8f, other->GetMudAmount());
}

TEST_F(MudShaderDialogTest, reloadingKeepsTheOldTextureWhenTheFileIsMissingAndTakesANewOne)
{
    Place(VehicleRecord(), 30, 30);
    IDirect3DTexture9* before = CMesh::GetMudTexture();
    ASSERT_NE(nullptr, before);
    // The picture is written only further down, so this first click finds no file to load.
    CMudShaderDialog::GetReloadButton()->click();
    EXPECT_TRUE(LoggedFailure());
    EXPECT_EQ(before, CMesh::GetMudTexture());

    // Without an empty log the failure of the first click would still be found after the second.
    testsupport::StartEmptyLog();
    const std::vector<std::uint8_t> brown(4 * 4 * 4, 0x80);
    const std::string path = (m_models.Models() / "MuddyRam.png").string();
    // The picture is 4 by 4 pixels of 4 bytes, 64 bytes in all, so a row takes 16 bytes. The
    // writer returns 0 when it fails.
    ASSERT_NE(0, stbi_write_png(path.c_str(), 4, 4, 4, brown.data(), 16));
    CMudShaderDialog::GetReloadButton()->click();
    EXPECT_FALSE(LoggedFailure());
    EXPECT_NE(nullptr, CMesh::GetMudTexture());
    EXPECT_NE(before, CMesh::GetMudTexture());
}

TEST_F(MudShaderDialogTest, itSitsAtTheParentsBottomRightOnceAndRedrawsTheViewWhenMoved)
{
    QWidget* dialog = CMudShaderDialog::GetDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Mud Shader Dialog", dialog->windowTitle());
    testsupport::WaitUntilOnScreen(dialog, m_parent.get());
    // Both sides are frame geometries, title bar and borders included, which are settled only once
    // the windows are on screen.
    EXPECT_EQ(m_parent->frameGeometry().right(), dialog->frameGeometry().right());
    EXPECT_EQ(m_parent->frameGeometry().bottom(), dialog->frameGeometry().bottom());
    ShowMudShaderDialog(platform::HandleFromWidget(m_parent.get()));
    EXPECT_EQ(dialog, CMudShaderDialog::GetDialog()) << "one at a time";

    // Drops what opening the dialog sent, so a redraw message found below comes from the move.
    CMessageService::ClearRecorded();
    dialog->move(dialog->pos() + QPoint(-30, -20));
    QApplication::processEvents();
    const std::vector<AppMessage>& sent = CMessageService::GetRecorded();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const AppMessage& m) {
        return m.hWnd == CGameObject::GetMainWindow() && m.uMsg == WM_APP_RENDER_FRAME;
    }));
}

} // namespace
} // namespace vehicletest
