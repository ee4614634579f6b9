// A building on the mission planner's map: its icon, centred on it, and
// the selected icon while it is selected.
#include "buildings/BuildingFixture.h"

#include <QImage>
#include <QPainter>

namespace buildingtest {
namespace {

using BuildingMapTest = BuildingFixture;

TEST_F(BuildingMapTest, ThePlannerMapShowsTheBuildingsIconCentredOnItAndTheSelectedIconWhenSelected)
{
    auto* building = new CBuilding(50, 50, BldgDesc());
    const int size[2] = {100, 100};
    const float view[4] = {0, 0, 100, 100};
    auto draw = [&]() {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        building->DrawOnPlannerMap(&painter, size, view);
        painter.end();
        return image;
    };
    // The icon's house: its wall 5 pixels left of and 1 below the centre,
    // its door 6 below it.
    const QImage plain = draw();
    EXPECT_EQ(qRgb(255, 255, 0), plain.pixel(50 - 5, 50 + 1));
    EXPECT_EQ(qRgb(32, 32, 32), plain.pixel(50, 50 + 6));
    CGameObject::SetSelected(building);
    const QImage selected = draw();
    EXPECT_EQ(qRgb(0, 255, 0), selected.pixel(50 - 5, 50 + 1));
    CGameObject::SetSelected(nullptr);
}

} // namespace
} // namespace buildingtest
