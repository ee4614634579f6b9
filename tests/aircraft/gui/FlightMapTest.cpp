// A flight's symbol on the planner's map, drawn into an image.
#include "aircraft/FlightFixture.h"

#include "platform/win/Window.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

using namespace flighttest;

class FlightMapTest : public FlightTest {
protected:
    // A real main window: a launch shows its progress over it.
    void SetUp() override
    {
        FlightTest::SetUp();
        CGameObject::SetMainWindow(platform::HandleFromWidget(&m_main));
    }

    // The map shows x and y from 0 to 400 on 400 pixels, one unit a pixel.
    QImage Draw()
    {
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QPainter painter(&image);
        const int size[2] = {400, 400};
        const float view[4] = {0, 0, 400, 400};
        CFlight::DrawAllOnMap(&painter, size, view);
        return image;
    }

    QWidget m_main;
};

TEST_F(FlightMapTest, aFlightIsDrawnWhereItFliesWhiteOrGreenWhenSelectedAndHitThere)
{
    CFlight* flight = Launch(Straight());
    const POINT centre = {0, 0};
    EXPECT_FALSE(flight->HitTest(&centre, nullptr)) << "nothing to hit before the first drawing";
    Step(1.0);
    const int x = static_cast<int>(flight->GetWorldMatrix()->_41), y = static_cast<int>(flight->GetWorldMatrix()->_42);
    QImage image = Draw();
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(x, y));
    EXPECT_EQ(QColor(Qt::black), image.pixelColor(x - 12 + 2, y + 5 + 1)) << "the shadow of a tail fin";
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(x - 2, y + 15)) << "a wing across the route";
    EXPECT_EQ(QColor(Qt::blue), image.pixelColor(x + 20, y));
    const POINT inside = {x + 1, y + 1}, outside = {x + 15, y};
    EXPECT_TRUE(flight->HitTest(&inside, nullptr));
    EXPECT_FALSE(flight->HitTest(&outside, nullptr));

    CGameObject::SetSelected(flight);
    image = Draw();
    EXPECT_EQ(QColor(0, 255, 0), image.pixelColor(x, y));
    CGameObject::SetSelected(nullptr);

    // The aircraft have no icon of their own: the map's corner names nothing.
    char name[64] = "x";
    EXPECT_EQ(0, CGameObject::GetNameAtMapPoint(4, 4, name, sizeof name));
    EXPECT_STREQ("", name);
}

} // namespace
