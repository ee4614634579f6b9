// The camera's pivot marker in the demo, through the whole program on OpenGL:
// a middle click on the ground shows the marker there, it fades out within a
// second, and "Show pivot ellipsoid" off hides it. The camera glides to orbit
// the clicked point first, so pictures are compared once it has arrived. The
// pictures are kept, when the test fails, for a person to look at.
#include "aircraft/gl/DemoPictureFixture.h"
#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "mission/PhotoOp.h"
#include "platform/gl/GlScenePixels.h"
#include "platform/win/WindowMessages.h"
#include "scene/markers/Ellipsoid.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <cmath>

namespace {

using demopicture::Differs;
using demopicture::Picture;
using demopicture::WritePng;

class PivotMarkerPictureTest : public demopicture::DemoPictureTest {
protected:
    // A frame's step short enough that nothing but the marker changes.
    static constexpr double kSameMoment = 0.001;

    // The demo started, and its first picture; empty when it does not start.
    Picture Start()
    {
        OpenDemo();
        return HasFatalFailure() ? Picture{} : Frame(0.05);
    }
    void MiddleClick(POINT at)
    {
        SendMessage(m_app->GetHwnd(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(at.x, at.y));
        SendMessage(m_app->GetHwnd(), WM_MBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    // The click, then frames until the camera's glide to the clicked point
    // has ended (it takes 0.4 s); the marker is still well visible then.
    void ClickAndArrive(POINT at)
    {
        MiddleClick(at);
        for (int i = 0; i < 5; ++i)
            Frame(0.1);
    }
    // Where a point of the world shows in the main camera's picture.
    static POINT Project(const D3DXVECTOR3& p, const Picture& picture)
    {
        return gltest::Project(gltest::ViewProjection(*CCamera::GetMainCamera()), p, picture.width, picture.height);
    }
    // How many pixels of a square about the point differ between pictures.
    static int Changed(const Picture& a, const Picture& b, POINT at, int half)
    {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += Differs(a.At(x, y), b.At(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(PivotMarkerPictureTest, aMiddleClickShowsThePivotFadingAndTheSwitchHidesIt)
{
    const Picture first = Start();
    ASSERT_FALSE(first.pixels.empty());
    RemoveWalkers();
    ASSERT_EQ(nullptr, CEllipsoid::FindPivot());
    ClickAndArrive(POINT{LONG(first.width / 2), LONG(first.height * 2 / 3)});
    CEllipsoid* pivot = CEllipsoid::FindPivot();
    ASSERT_NE(nullptr, pivot) << "the click made the marker";
    const Picture shown = Frame(0.02);
    WritePng(testsupport::PictureFile("pivot_shown.png"), shown);
    const D3DXMATRIX* pAt = pivot->GetWorldMatrix();
    const POINT marker = Project(D3DXVECTOR3(pAt->_41, pAt->_42, pAt->_43), shown);
    CEllipsoid::SetShowPivot(0);
    const Picture bare = Frame(0.02);
    CEllipsoid::SetShowPivot(1);
    EXPECT_GT(Changed(bare, shown, marker, 3), 15) << "the marker stands where the click met the ground";

    const float shownAt = CGameObject::GetTime();
    Frame(0.6);
    const Picture gone = Frame(0.6);
    ASSERT_GT(CGameObject::GetTime(), shownAt + 1) << "the simulation runs";
    WritePng(testsupport::PictureFile("pivot_faded.png"), gone);
    // Later pictures are held against one without the marker taken at the
    // same moment: the scene about the marker need not stand still for a second.
    CEllipsoid::SetShowPivot(0);
    const Picture bareLater = Frame(kSameMoment);
    CEllipsoid::SetShowPivot(1);
    EXPECT_EQ(0, Changed(bareLater, gone, marker, 3)) << "faded out after a second";

    pivot->SetEnabled(1);
    SendMessage(m_app->GetHwnd(), WM_COMMAND, cmd::kShowPivot, 0);
    EXPECT_EQ(0, CEllipsoid::GetShowPivot());
    const Picture hidden = Frame(kSameMoment);
    EXPECT_EQ(0, Changed(bareLater, hidden, marker, 3)) << "Ctrl+P hides it";
    EXPECT_EQ(pivot, CEllipsoid::FindPivot()) << "hidden, the marker is still found";
    SendMessage(m_app->GetHwnd(), WM_COMMAND, cmd::kShowPivot, 0);
    pivot->SetEnabled(1);
    EXPECT_GT(Changed(bareLater, Frame(kSameMoment), marker, 3), 15);
}

TEST_F(PivotMarkerPictureTest, aPhotoOpsFootprintTintsTheGroundInItsBearingWindow)
{
    const Picture before = Start();
    ASSERT_FALSE(before.pixels.empty());
    RemoveWalkers();
    // The ground point under the lower middle of the view, from a click.
    ClickAndArrive(POINT{LONG(before.width / 2), LONG(before.height * 2 / 3)});
    ASSERT_NE(nullptr, CEllipsoid::FindPivot());
    CEllipsoid::SetShowPivot(0);
    const D3DXMATRIX at = *CEllipsoid::FindPivot()->GetWorldMatrix();

    // A sector of the whole turn but for a quarter, as a right drag or the
    // properties dialog shows it.
    auto* photoOp = new CPhotoOp(at._41, at._42, CPhotoOp::kBearingWindow, 0, 4.7f, 2, 6);
    photoOp->UpdateFootprint();
    ASSERT_NE(nullptr, photoOp->GetFootprint());
    const Picture shown = Frame(0.02);
    WritePng(testsupport::PictureFile("photoop_footprint.png"), shown);
    // The ground without the footprint, at the same moment: only the
    // footprint differs.
    photoOp->DeleteFootprint();
    const Picture bare = Frame(kSameMoment);
    CEllipsoid::SetShowPivot(1);
    const POINT middle = Project(D3DXVECTOR3(at._41, at._42, at._43), bare);
    EXPECT_GT(Changed(bare, shown, middle, 3), 15) << "the sector covers its centre";
    // Ground 3 units out: inside the window at 135 degrees, in the gap at
    // 315 degrees (the gap faces the camera here, so nothing covers it).
    auto project = [&](float bearing) {
        return Project(D3DXVECTOR3(at._41 + 3 * std::cos(bearing), at._42 + 3 * std::sin(bearing), at._43), shown);
    };
    EXPECT_GT(Changed(bare, shown, project(2.36f), 2), 15) << "inside the window";
    EXPECT_EQ(0, Changed(bare, shown, project(5.5f), 2)) << "in the gap";
}

} // namespace
