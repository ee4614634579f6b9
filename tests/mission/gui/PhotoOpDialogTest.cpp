// The "Photo-op properties" dialog: its trackbars' scales, the controls a
// photo-op of each kind shows, and the bearing window dragged in the angle
// window.
#include "mission/MissionFixture.h"

#include "mission/AngleWindow.h"
#include "mission/PhotoOp.h"
#include "mission/PhotoOpDialog.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QWidget>

#include <cmath>

namespace {

using namespace missiontest;

// Gives the game objects a main window, then drives the dialog's real widgets with synthesized
// mouse events and slider releases, and reads the outcome back from the photo-op. The dialog is
// reached through static functions of CPhotoOpDialog, so an open one would carry over into the
// next test if TearDown did not close it.
class PhotoOpDialogTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        m_main.resize(800, 600);
        CGameObject::SetMainWindow(platform::HandleFromWidget(&m_main));
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture is torn down. The window handle is cleared
        // because m_main dies with the fixture, while the handle is held statically and would
        // otherwise refer to a destroyed widget.
        CPhotoOpDialog::Close();
        MissionTest::TearDown();
        CGameObject::SetMainWindow(nullptr);
    }
    static void Mouse(QWidget* w, QEvent::Type type, QPoint at)
    {
        // A move names no changed button but reports the left one as held; a release names the
        // left button and reports none held. Each move sent through this helper therefore looks
        // like part of a drag, even when no press came before it.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
    }
    static void Drag(QWidget* w, QPoint from, QPoint to)
    {
        Mouse(w, QEvent::MouseButtonPress, from);
        Mouse(w, QEvent::MouseMove, to);
        Mouse(w, QEvent::MouseButtonRelease, to);
    }
    static void Release(QSlider* slider, int position)
    {
        // Setting the position while the slider is down makes Qt emit sliderMoved if the position
        // changes, and letting go emits sliderReleased even if it did not. Position 0 on a bar
        // already at 0 thus still counts as a release.
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
        slider->setSliderDown(false);
    }
    // Red pixels near the angle's end, halfway out along the radius.
    static int RedNear(const QImage& image, float angle)
    {
        // Image y grows downwards, so a positive angle lies below the centre, as in the angle
        // window. In a 100 x 100 image r is 20, and angle 0 looks around (70, 50). The box of 7 x
        // 7 pixels absorbs the rounding to whole pixels.
        const int cx = image.width() / 2, cy = image.height() / 2;
        const float r = 0.2f * float(std::min(image.width(), image.height()));
        const int x0 = cx + int(r * std::cos(angle)), y0 = cy + int(r * std::sin(angle));
        int red = 0;
        for (int y = y0 - 3; y <= y0 + 3; ++y)
            for (int x = x0 - 3; x <= x0 + 3; ++x)
                red += image.pixelColor(x, y) == QColor(255, 0, 0);
        return red;
    }

    QWidget m_main;
};

TEST_F(PhotoOpDialogTest, theTrackbarsScaleThresholdMagnificationAndAngles)
{
    struct Case {
        int position;
        float threshold;
    };
    // The three points fit 5 + 495 * t * t with t = position / 1000: at 500 that is 5 + 495 * 0.25
    // = 128.75, where a linear scale would give 252.5. Small thresholds so get more of the bar's
    // travel.
    for (const Case& c : {Case{0, 5.0f}, Case{500, 128.75f}, Case{1000, 500.0f}})
        EXPECT_FLOAT_EQ(c.threshold, CPhotoOpDialog::PositionToThreshold(c.position)) << c.position;
    EXPECT_EQ(0, CPhotoOpDialog::ThresholdToPosition(0.0f)) << "no threshold reads as the smallest";
    // Values past either end are clamped to the end positions: 2000 lies above the largest
    // threshold, 500, and 0 lies below the smallest, 5.
    EXPECT_EQ(1000, CPhotoOpDialog::ThresholdToPosition(2000.0f));
    EXPECT_EQ(500, CPhotoOpDialog::ThresholdToPosition(128.75f));
    EXPECT_EQ(0, CPhotoOpDialog::MagnificationToPosition(0.0f));
    // 1.4137167 is 0.45 pi, or 81 degrees, the angle at the bar's far end.
    EXPECT_EQ(1000, CPhotoOpDialog::AngleToPosition(1.4137167f));

    auto* photoOp = new CPhotoOp(20, 20, 0, 1, 2, 1, 50);
    photoOp->ShowPropertiesDialog();
    QSlider* magnification = CPhotoOpDialog::GetMagnification();
    // Both points fit a tenth of magnification per position: 1 + 89 / 10 = 9.9. A whole value is
    // written without decimals.
    for (auto [position, text] : {std::pair{0, "1X"}, std::pair{89, "9.9X"}}) {
        Release(magnification, position);
        EXPECT_EQ(text, CPhotoOpDialog::GetMagnificationText()->text());
    }
    Release(CPhotoOpDialog::GetThreshold(), 500);
    EXPECT_FLOAT_EQ(128.75f, photoOp->GetDistanceThreshold());
    // The text drops the fraction: 128.75 reads 128, not 129, while the photo-op keeps the exact
    // value.
    EXPECT_EQ("128", CPhotoOpDialog::GetThresholdText()->text());
    EXPECT_NE(nullptr, photoOp->GetFootprint()) << "the sector shows while the dialog does";
}

TEST_F(PhotoOpDialogTest, eachKindShowsItsOwnControlsAndTheSectorGoesWithTheDialog)
{
    auto* free = new CPhotoOp(20, 20, 0, 1, 2, 1, 50);
    CGameObject* owner = new CPhotoOp(40, 40, 0, 1, 2, 1, 50); // any named object will do
    D3DXMATRIX face;
    D3DXMatrixIdentity(&face);
    const D3DXVECTOR3 size(4, 3, 30);
    const D3DXVECTOR2 angles(0.2f, 0.3f);
    auto* onFace = new CPhotoOp(owner, 0, CPhotoOp::kBuildingFace, &face, &size, &angles, 2);

    free->ShowPropertiesDialog();
    // isVisibleTo asks whether the control itself is hidden within the dialog, so the answer does
    // not depend on whether the dialog's window is on the screen.
    EXPECT_TRUE(CPhotoOpDialog::GetAngleWindow()->isVisibleTo(CPhotoOpDialog::GetDialog()));
    EXPECT_FALSE(CPhotoOpDialog::GetXAngle()->isVisibleTo(CPhotoOpDialog::GetDialog()));
    EXPECT_NE(nullptr, free->GetFootprint());
    QWidget* first = CPhotoOpDialog::GetDialog();
    free->ShowPropertiesDialog();
    EXPECT_EQ(first, CPhotoOpDialog::GetDialog()) << "already open on it";

    // Nothing closes the dialog in between: showing the second photo-op's properties has to take
    // the first one's sector away by itself.
    onFace->ShowPropertiesDialog();
    EXPECT_EQ(nullptr, free->GetFootprint()) << "the first photo-op's sector went with its dialog";
    EXPECT_FALSE(CPhotoOpDialog::GetAngleWindow()->isVisibleTo(CPhotoOpDialog::GetDialog()));
    EXPECT_FALSE(CPhotoOpDialog::GetEnableAngle()->isVisibleTo(CPhotoOpDialog::GetDialog()));
    EXPECT_TRUE(CPhotoOpDialog::GetXAngle()->isVisibleTo(CPhotoOpDialog::GetDialog()));
    // The name shown is the owner's; the owner here is itself a photo-op, hence this text.
    EXPECT_EQ("Photo op", CPhotoOpDialog::GetOwnerName()->text());
    EXPECT_EQ(CPhotoOpDialog::AngleToPosition(0.3f), CPhotoOpDialog::GetYAngle()->value());

    CPhotoOpDialog::GetUnlimited()->click();
    EXPECT_FALSE(CPhotoOpDialog::GetThreshold()->isEnabled());
    delete onFace;
    EXPECT_EQ(nullptr, CPhotoOpDialog::GetDialog()) << "closed with the photo-op it shows";
}

// A file may hold angles the bars cannot show: moving one bar leaves the
// other angle as it was.
TEST_F(PhotoOpDialogTest, eachFrustumBarSetsOnlyItsOwnAngle)
{
    CGameObject* owner = new CPhotoOp(40, 40, 0, 1, 2, 1, 50);
    D3DXMATRIX face;
    D3DXMatrixIdentity(&face);
    const D3DXVECTOR3 size(4, 3, 30);
    // The two cases differ in how a bar would spoil them: a negative angle would lose its sign,
    // and one between two steps would be rounded to a step.
    const struct {
        const char* what;
        D3DXVECTOR2 angles;
    } cases[] = {{"negative", {-0.3f, -0.25f}}, {"off the bars' steps", {0.20005f, 0.30007f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* onFace = new CPhotoOp(owner, 0, CPhotoOp::kBuildingFace, &face, &size, &c.angles, 2);
        onFace->ShowPropertiesDialog();
        Release(CPhotoOpDialog::GetXAngle(), 500);
        EXPECT_FLOAT_EQ(CPhotoOpDialog::PositionToAngle(500), onFace->GetXAngle());
        // Compared exactly, not within a tolerance: writing both angles back from the bars would
        // change this one slightly, and that must be noticed.
        EXPECT_EQ(c.angles.y, onFace->GetYAngle());
        Release(CPhotoOpDialog::GetYAngle(), 250);
        EXPECT_FLOAT_EQ(CPhotoOpDialog::PositionToAngle(250), onFace->GetYAngle());
        // The same rule the other way round: moving the Y bar keeps the X angle that the release
        // at 500 set.
        EXPECT_FLOAT_EQ(CPhotoOpDialog::PositionToAngle(500), onFace->GetXAngle());
        // Deleting the photo-op closes its dialog, so the next case opens a fresh one with its own
        // angles.
        delete onFace;
    }
}

TEST_F(PhotoOpDialogTest, theDialogIsWideEnoughForItsWholeTitleBesideTheFramesButtons)
{
    auto* free = new CPhotoOp(20, 20, 0, 1, 2, 1, 50);
    CGameObject* owner = new CPhotoOp(40, 40, 0, 1, 2, 1, 50);
    D3DXMATRIX face;
    D3DXMatrixIdentity(&face);
    const D3DXVECTOR3 size(4, 3, 30);
    const D3DXVECTOR2 angles(0.2f, 0.3f);
    auto* onFace = new CPhotoOp(owner, 0, CPhotoOp::kBuildingFace, &face, &size, &angles, 2);
    // Both kinds are measured because they show different controls, and the layout could give them
    // different widths.
    for (CPhotoOp* photoOp : {free, onFace}) {
        photoOp->ShowPropertiesDialog();
        const QWidget* dialog = CPhotoOpDialog::GetDialog();
        // A window manager draws the title in a small bold face; openbox
        // cut this title in a 222 pixels wide frame, whose icon, three
        // buttons and padding took more than 222 less the title's width.
        constexpr int kFrameButtons = 110;
        // The window manager chooses the title's font, not the dialog, so the width has to suffice
        // for the dialog's own font and for a small Sans, both in bold.
        for (QFont font : {dialog->font(), QFont("Sans", 8)}) {
            font.setBold(true);
            const int title = QFontMetrics(font).horizontalAdvance(dialog->windowTitle());
            EXPECT_GE(dialog->width(), title + kFrameButtons)
                << font.toString().toStdString() << (photoOp->IsOwned() ? " on a face" : " free-standing");
        }
    }
    delete onFace;
    delete free;
}

// Bearings jump from pi to -pi at the left of the window. Dragging the end from 2.5 to -2.8 makes
// a sector whose end is numerically smaller than its start, so a plain start <= bearing <= end
// test would find nothing inside it.
TEST_F(PhotoOpDialogTest, aHandleDraggedAcrossTheSeamKeepsThePhotoOpFulfilledInsideTheDrawnSector)
{
    auto* photoOp = new CPhotoOp(20, 20, CPhotoOp::kBearingWindow, 2.0f, 2.5f, 1, 50);
    photoOp->ShowPropertiesDialog();
    CAngleWindow* window = CPhotoOpDialog::GetAngleWindow();
    window->grab(); // paints, placing the handles
    // Across the left side of the window, from 2.5 to -2.8.
    const QPoint target = window->PointAt(-2.8f);
    Drag(window, window->GetEndHandle().center(), target);
    // The handle lands on a whole pixel, so its angle is only near the target's. The start was not
    // dragged and gets a far tighter tolerance.
    EXPECT_NEAR(-2.8f, photoOp->GetEndAngle(), 0.05f);
    EXPECT_NEAR(2.0f, photoOp->GetStartAngle(), 1e-6);

    const QImage image = window->grab().toImage();
    const D3DXMATRIX& m = *photoOp->GetWorldMatrix();
    for (float bearing : {2.2f, 3.1f, -3.1f, -2.9f, 0.0f, -1.0f, 1.0f}) {
        // The matrix's fourth row holds the photo-op's position. The viewer stands 10 units from
        // it at the given bearing and at the same height, so the bearing is what varies from case
        // to case.
        const D3DXVECTOR3 from(m._41 + 10 * std::cos(bearing), m._42 + 10 * std::sin(bearing), m._43);
        const bool fulfilled = photoOp->IsSatisfiedFrom(&from);
        EXPECT_EQ(fulfilled, RedNear(image, bearing) > 0) << "bearing " << bearing;
        // 2.2, 3.1, -3.1 and -2.9 are inside, the other three outside. The limits 1.9 and -2.7 lie
        // 0.1 beyond the sector's ends, and none of the bearings falls into that margin, so the
        // drag's pixel rounding cannot tip a case.
        EXPECT_EQ(bearing > 1.9f || bearing < -2.7f, fulfilled) << "bearing " << bearing;
    }
}

// Only the left button's release ends a drag: another button let go on
// the way leaves the handle following the mouse.
TEST_F(PhotoOpDialogTest, onlyTheLeftButtonsReleaseEndsAHandleDrag)
{
    auto* photoOp = new CPhotoOp(20, 20, CPhotoOp::kBearingWindow, 1.0f, 2.0f, 1, 50);
    photoOp->ShowPropertiesDialog();
    CAngleWindow* window = CPhotoOpDialog::GetAngleWindow();
    window->grab();
    Mouse(window, QEvent::MouseButtonPress, window->GetStartHandle().center());
    // Built by hand because the Mouse helper releases the left button: here the right one changes
    // while the left is still reported as held.
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(window->PointAt(0.5f)),
                      window->mapToGlobal(QPointF(window->PointAt(0.5f))), Qt::RightButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window, &right);
    Mouse(window, QEvent::MouseMove, window->PointAt(0.0f));
    EXPECT_NEAR(0.0f, photoOp->GetStartAngle(), 0.05f) << "still dragging after the right button's release";
    Mouse(window, QEvent::MouseButtonRelease, window->PointAt(0.0f));
    // This move still reports the left button as held, so the window must go by the release it has
    // seen and not by the event's button state.
    Mouse(window, QEvent::MouseMove, window->PointAt(-1.0f));
    EXPECT_NEAR(0.0f, photoOp->GetStartAngle(), 0.05f) << "the left button's release ended it";
}

TEST_F(PhotoOpDialogTest, withEnableAngleOffTheWindowIsGreyAndIgnoresClicks)
{
    auto* photoOp = new CPhotoOp(20, 20, 0, 1.0f, 2.0f, 1, 50);
    photoOp->ShowPropertiesDialog();
    CAngleWindow* window = CPhotoOpDialog::GetAngleWindow();
    QImage image = window->grab().toImage();
    const QPoint start = window->GetStartHandle().center();
    EXPECT_EQ(QColor(192, 192, 192), image.pixelColor(start));
    // With the flag clear the drag must change nothing, so the start stays at exactly 1 and its
    // handle at the same pixel, which is looked at again below.
    Drag(window, start, window->PointAt(0.0f));
    EXPECT_FLOAT_EQ(1.0f, photoOp->GetStartAngle());

    CPhotoOpDialog::GetEnableAngle()->click();
    EXPECT_TRUE(photoOp->GetFlags() & CPhotoOp::kBearingWindow);
    // A grabbed image is a snapshot, so the window has to be painted again to show the new colour.
    image = window->grab().toImage();
    EXPECT_EQ(QColor(255, 0, 0), image.pixelColor(start));
    // Both labels fit the angle in degrees plus 90: -90 + 90 = 0 and 0 + 90 = 90. With y growing
    // downwards the angles run clockwise, like a compass.
    EXPECT_EQ(0, CAngleWindow::LabelDegrees(-D3DX_PI / 2)) << "the top reads 0";
    EXPECT_EQ(90, CAngleWindow::LabelDegrees(0.0f)) << "the right reads 90";
}

} // namespace
