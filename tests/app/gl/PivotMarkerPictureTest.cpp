// The camera's pivot marker in the demo, through the whole program on
// OpenGL: a middle click on the ground shows the marker there, it fades
// out within a second, and "Show pivot ellipsoid" off hides it. The
// pictures are written to /tmp for a person to look at.
#include "aircraft/gl/DemoPictureFixture.h"
#include "app/CommandIds.h"
#include "app/MessageService.h"
#include "platform/win/WindowMessages.h"
#include "scene/Ellipsoid.h"
#include "view/Camera.h"

namespace {

using demopicture::Differs;
using demopicture::Picture;
using demopicture::WritePng;

class PivotMarkerPictureTest : public demopicture::DemoPictureTest {
protected:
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
    ASSERT_EQ(0, CScenario::Create("demo.scn"));
    CGameObject::SetGameMode(CScenario::GetGameMode());
    m_app = new CTalvex();
    ASSERT_EQ(S_OK, m_app->Create(nullptr, 349));
    const Picture before = Frame(0.05);
    ASSERT_EQ(nullptr, CEllipsoid::FindPivot());
    const POINT middle{LONG(before.width / 2), LONG(before.height * 2 / 3)};

    SendMessage(m_app->GetHwnd(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(middle.x, middle.y));
    SendMessage(m_app->GetHwnd(), WM_MBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
    CEllipsoid* pivot = CEllipsoid::FindPivot();
    ASSERT_NE(nullptr, pivot) << "the click made the marker";
    // Held still, so that only the marker changes the picture.
    CCamera::GetMainCamera()->SetMoveState(0);
    const Picture shown = Frame(0.02);
    WritePng("/tmp/brelmora_pivot_shown.png", shown);
    EXPECT_GT(Changed(before, shown, middle, 3), 30) << "the marker stands where the click met the ground";

    const float shownAt = CGameObject::GetTime();
    Frame(0.6);
    const Picture gone = Frame(0.6);
    ASSERT_GT(CGameObject::GetTime(), shownAt + 1) << "the simulation runs";
    WritePng("/tmp/brelmora_pivot_faded.png", gone);
    EXPECT_EQ(0, Changed(before, gone, middle, 3)) << "faded out after a second";

    pivot->SetEnabled(1);
    SendMessage(m_app->GetHwnd(), WM_COMMAND, cmd::kShowPivot, 0);
    EXPECT_EQ(0, CEllipsoid::GetShowPivot());
    const Picture hidden = Frame(0.02);
    EXPECT_EQ(0, Changed(before, hidden, middle, 3)) << "Ctrl+P hides it";
    EXPECT_EQ(pivot, CEllipsoid::FindPivot()) << "hidden, the marker is still found";
    SendMessage(m_app->GetHwnd(), WM_COMMAND, cmd::kShowPivot, 0);
    pivot->SetEnabled(1);
    EXPECT_GT(Changed(before, Frame(0.02), middle, 3), 30);
}

} // namespace
