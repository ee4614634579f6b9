// The photo viewer through the whole program on OpenGL, in the demo: a photo
// shown and selected flies the camera to it and opens the bar; a dragged chip
// arrives at full size over the link; a red flag counts on the photo-op and,
// with no photo left to judge, the viewer closes. The pictures are kept, when
// the test fails, for a person to look at.
#include "DemoPictureFixture.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/PhotoDialog.h"
#include "aircraft/Snapshot.h"
#include "app/input/UserControls.h"
#include "app/script/Scenario.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/shell/Talvex.h"
#include "mission/PhotoOp.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/win/WindowMessages.h"
#include "scene/objects/GameObject.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using demopicture::Picture;
using demopicture::WritePng;

LPARAM At(LONG x, LONG y) { return LPARAM((y & 0xFFFF) << 16 | (x & 0xFFFF)); }

class PhotoViewerPictureTest : public demopicture::DemoPictureTest {};

TEST_F(PhotoViewerPictureTest, aPhotoIsShownChippedAndFlaggedRed)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());

    const float x = 495, y = 505;
    auto* photoOp = new CPhotoOp(x, y, 0, 0, 0, 2.0f, 80);
    auto* aircraft = new CDroneAircraft(7);
    D3DXMatrixTranslation(aircraft->GetWorldMatrix(), x - 40, y - 40, CTerrain::GetElevation(x, y) + 40);
    SendMessage(m_app->GetHwnd(), WM_APP_TAKE_PHOTO, reinterpret_cast<WPARAM>(aircraft),
                reinterpret_cast<LPARAM>(photoOp));
    CSnapshot* photo = CSnapshot::GetFirst();
    ASSERT_NE(nullptr, photo);

    // Shown after a click: the camera flies there and the bar opens.
    CGameObject::SetSelected(photo);
    photo->Show();
    CCamera* camera = CCamera::GetMainCamera();
    for (int i = 0; i < 100 && camera->GetMode() == CCamera::kModeTransition; ++i)
        Frame(0.05);
    ASSERT_EQ(CCamera::kModePhotoView, camera->GetMode());
    QWidget* bar = platform::WidgetFromHandle(CSnapshot::GetPhotoDialog());
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(bar->isVisible());
    for (int i = 0; i < 4; ++i)
        Frame(0.5);
    EXPECT_EQ(1.0f, photo->GetImageProgress());
    WritePng(testsupport::PictureFile("viewer_open.png"), Frame(0.05));

    // A drag over the middle of the photo asks for a chip.
    const RECT v = CSnapshot::GetViewerRect();
    const LONG cx = (v.left + v.right) / 2, cy = (v.top + v.bottom) / 2;
    CUserControls::OnMouseMessage(m_app->GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(cx - 60, cy - 40));
    Frame(0.02);
    CUserControls::OnMouseMessage(m_app->GetHwnd(), WM_MOUSEMOVE, MK_LBUTTON, At(cx + 60, cy + 40));
    Frame(0.02);
    EXPECT_TRUE(photo->IsDragRectShown());
    WritePng(testsupport::PictureFile("viewer_drag.png"), Frame(0.0));
    CUserControls::OnMouseMessage(m_app->GetHwnd(), WM_LBUTTONUP, 0, At(cx + 60, cy + 40));
    Frame(0.02);
    ASSERT_TRUE(photo->HasChips());
    EXPECT_NE(nullptr, photo->GetHighResTexture());
    Frame(0.1);
    const float early = photo->GetFirstChip()->progress;
    WritePng(testsupport::PictureFile("viewer_chip_arriving.png"), Frame(0.0));
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 1.0f);
    for (int i = 0; i < 40 && photo->GetFirstChip()->progress < 1.0f; ++i)
        Frame(0.25);
    EXPECT_EQ(1.0f, photo->GetFirstChip()->progress) << "the chip has sharpened";
    WritePng(testsupport::PictureFile("viewer_chip.png"), Frame(0.0));

    // The red flag: counted on the photo-op; no photo left to judge.
    CSnapshot::OnPhotoDialogCommand(CPhotoDialog::kRedFlagLight);
    EXPECT_EQ(1, photoOp->GetRedFlagCount());
    WritePng(testsupport::PictureFile("viewer_red.png"), Frame(0.1));
    Frame(0.2);
    EXPECT_EQ(nullptr, CSnapshot::GetPhotoDialog());
    EXPECT_EQ(CCamera::kModeDefault, camera->GetMode());
    EXPECT_EQ(CSnapshot::kRedFlag, photo->GetJudgement());
}

} // namespace
