#include "app/controls/CurveWindow.h"
#include "platform/win/Window.h"
#include "vehicles/VehicleFixture.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A curve window over a placeholder whose client area, inside the
// one-pixel border, is 200 x 130: points map to x = 5 + trunc(x' x 190) and
// y = 125 - trunc(y' x 122) for values x', y' in 0..1.
class CurveWindowTest : public vehicletest::VehicleTest {
protected:
    static constexpr int kHeight = 130;

    void SetUp() override
    {
        vehicletest::VehicleTest::SetUp();
        m_dialog = std::make_unique<QWidget>();
        m_dialog->resize(300, 200);
        m_placeholder = new QWidget(m_dialog.get());
        m_placeholder->setGeometry(10, 10, 202, kHeight + 2);
        m_dialog->show();
        m_curve = new CCurveWindow(platform::HandleFromWidget(m_placeholder), 1, "Engine RPM Volume");
    }
    void TearDown() override
    {
        m_dialog.reset();
        vehicletest::VehicleTest::TearDown();
    }

    void SetThreePoints()
    {
        const CURVEPOINT points[3] = {{0, 0.9f}, {0.25f, 0.9f}, {1, 0.9f}};
        m_curve->SetPoints(3, points, 0, 1);
    }
    QWidget* Window() { return platform::WidgetFromHandle(m_curve->GetHwnd()); }
    // Client coordinates; the border is one pixel.
    void Mouse(QEvent::Type type, int x, int y)
    {
        const QPointF at(x + 1, y + 1);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, Window()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(Window(), &event);
    }
    // The client area as painted now.
    QImage Client() { return Window()->grab().toImage().copy(1, 1, 200, kHeight); }
    static QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
    static constexpr QRgb Rgb(int r, int g, int b) { return QRgb(r << 16 | g << 8 | b); }
    float PointY(int i)
    {
        CURVEPOINT points[3];
        m_curve->GetPoints(points, 3);
        return points[i].y;
    }

    std::unique_ptr<QWidget> m_dialog;
    QWidget* m_placeholder = nullptr;
    CCurveWindow* m_curve = nullptr;
};

TEST_F(CurveWindowTest, draggingToTheMarginRowsGivesJustBelowTheRangesEnds)
{
    SetThreePoints();
    Client(); // painting places the hit squares
    Mouse(QEvent::MouseButtonPress, 52, 16); // the second point, at (52, 16)
    ASSERT_EQ(1, m_curve->GetSelected());
    const struct {
        int row;
        float expected;
    } drags[] = {
        {16, 97.0f / 98.0f},   // just below y max
        {kHeight - 16, -1.0f / 98.0f}, // just below y min
        {15, -1.0f / 98.0f},   // beyond the margins: unchanged
        {kHeight - 15, -1.0f / 98.0f},
        {65, 48.0f / 98.0f},
    };
    for (const auto& drag : drags) {
        Mouse(QEvent::MouseMove, 300, drag.row); // the x never matters
        EXPECT_FLOAT_EQ(drag.expected, PointY(1)) << drag.row;
    }
    EXPECT_FLOAT_EQ(0.9f, PointY(0));
    CURVEPOINT points[3];
    m_curve->GetPoints(points, 3);
    EXPECT_FLOAT_EQ(0.25f, points[1].x);
    Mouse(QEvent::MouseButtonRelease, 300, 300);
    EXPECT_EQ(-1, m_curve->GetSelected());
    Mouse(QEvent::MouseMove, 52, 20);
    EXPECT_FLOAT_EQ(48.0f / 98.0f, PointY(1));
}

TEST_F(CurveWindowTest, aClickBesideEveryPointTakesNone)
{
    SetThreePoints();
    Client();
    Mouse(QEvent::MouseButtonPress, 52 + 9, 16);
    EXPECT_EQ(-1, m_curve->GetSelected());
    Mouse(QEvent::MouseButtonPress, 195 + 8, 16 + 8); // the last point's corner, edges included
    EXPECT_EQ(2, m_curve->GetSelected());
}

TEST_F(CurveWindowTest, theMarkerFollowsTheHeldPointsIndexNotItsX)
{
    SetThreePoints();
    QImage client = Client();
    EXPECT_FLOAT_EQ(0.5f, m_curve->GetMarker());
    EXPECT_EQ(Rgb(255, 0, 0), Rgb(client, 100, 100)); // 5 + 190 x 0.5
    EXPECT_EQ(Rgb(0, 0, 0), Rgb(client, 52, 16));     // a point
    EXPECT_EQ(Rgb(255, 255, 255), Rgb(client, 52, 100));

    m_curve->SetMarker(0.0f);
    client = Client();
    EXPECT_EQ(Rgb(255, 0, 0), Rgb(client, 5, 100));
    Mouse(QEvent::MouseButtonPress, 52, 16);
    client = Client();
    // Index 1 of 3 is half the width, though the point sits at a quarter.
    EXPECT_EQ(Rgb(255, 0, 0), Rgb(client, 100, 100));
    EXPECT_EQ(Rgb(255, 255, 255), Rgb(client, 52, 100));
    EXPECT_FLOAT_EQ(0.5f, m_curve->GetMarker());
}

TEST_F(CurveWindowTest, aDisabledPlaceholderShowsGreyAFlatLineAndNoPoints)
{
    SetThreePoints();
    m_placeholder->setEnabled(false);
    const QImage client = Client();
    const QRgb grey = Rgb(192, 192, 192);
    EXPECT_EQ(grey, Rgb(client, 10, 10));
    EXPECT_EQ(grey, Rgb(client, 52, 16));  // no point
    EXPECT_EQ(grey, Rgb(client, 100, 100)); // no marker
    EXPECT_EQ(Rgb(0, 0, 0), Rgb(client, 20, kHeight / 2));
    EXPECT_EQ(Rgb(0, 0, 0), Rgb(client, 180, kHeight / 2));
    // The hit squares are kept all the same.
    m_placeholder->setEnabled(true);
    Mouse(QEvent::MouseButtonPress, 52, 16);
    EXPECT_EQ(1, m_curve->GetSelected());
}

TEST_F(CurveWindowTest, getPointsCopiesAtMostTheMaximumAndAnswersTheCount)
{
    CURVEPOINT ten[10];
    for (int i = 0; i < 10; ++i)
        ten[i] = {float(i), float(i) / 10};
    m_curve->SetPoints(10, ten, 0, 1);
    CURVEPOINT out[6];
    out[5] = {-7, -7};
    EXPECT_EQ(10, m_curve->GetPoints(out, 5));
    EXPECT_FLOAT_EQ(4, out[4].x);
    EXPECT_FLOAT_EQ(0.4f, out[4].y);
    EXPECT_FLOAT_EQ(-7, out[5].x);

    // One point is no curve: the ten stay.
    const CURVEPOINT one[1] = {{3, 3}};
    m_curve->SetPoints(1, one, 0, 1);
    EXPECT_EQ(10, m_curve->GetPoints(out, 0));
}

TEST_F(CurveWindowTest, theSelectedVehiclePreviewsTheHeldCurvePoint)
{
    CVehicle* vehicle = Place(VehicleRecord(), 50, 50);
    CGameObject::SetSelected(vehicle);
    SetThreePoints();
    Client();
    Mouse(QEvent::MouseButtonPress, 195, 16);
    EXPECT_EQ(1, vehicle->IsCurvePreviewOn());
    EXPECT_STREQ("Engine RPM Volume", vehicle->GetCurvePreviewCaption());
    EXPECT_FLOAT_EQ(1.0f, vehicle->GetCurvePreviewX());
    Mouse(QEvent::MouseButtonRelease, 195, 16);
    EXPECT_EQ(0, vehicle->IsCurvePreviewOn());
    // Off clears the flag only.
    EXPECT_STREQ("Engine RPM Volume", vehicle->GetCurvePreviewCaption());
    EXPECT_FLOAT_EQ(1.0f, vehicle->GetCurvePreviewX());

    // Any other selected object is left alone.
    CGameObject::SetSelected(nullptr);
    Mouse(QEvent::MouseButtonPress, 195, 16);
    EXPECT_EQ(0, vehicle->IsCurvePreviewOn());
    Mouse(QEvent::MouseButtonRelease, 195, 16);
}

} // namespace
