// Missions on the planner's map, drawn into an image: leg colours by mission
// and coverage, the waypoint symbols, and the hit test against them.
#include "mission/MissionFixture.h"

#include <QImage>
#include <QPainter>

namespace {

using namespace missiontest;

class MissionMapTest : public MissionTest {
protected:
    // x and y from 0 to 64 on 640 pixels: ten pixels a unit.
    QImage Draw()
    {
        QImage image(640, 640, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        const int size[2] = {640, 640};
        const float view[4] = {0, 0, 64, 64};
        CMission::DrawAllOnMap(&painter, size, view);
        return image;
    }
};

const QColor kYellow(0xFF, 0xFF, 0x00), kLightRed(0xFF, 0x80, 0x80), kBlue(0x40, 0x40, 0xC0);

TEST_F(MissionMapTest, legsAreYellowOrLightRedForTheCurrentMissionAndBlueForOthers)
{
    CMission* other = Load(CMission::kTypeUav, 0, {{5, 10}, {55, 10}}, "other.mis");
    CMission* current = Load(CMission::kTypeUav, 0, {{5, 40}, {30, 40}, {55, 40}});
    CMission::MakeCurrent(current);
    // Just off the leg's dotted core, on its three-pixel band.
    QImage image = Draw();
    EXPECT_EQ(kBlue, image.pixelColor(300, 101));
    EXPECT_EQ(kYellow, image.pixelColor(150, 401));
    EXPECT_EQ(kYellow, image.pixelColor(450, 401));

    // Coverage on the second leg flags both its waypoints.
    current->MarkCoverage(40.0f, 1);
    current->FlagCoveredLegs();
    image = Draw();
    EXPECT_EQ(kLightRed, image.pixelColor(450, 401));
    EXPECT_EQ(kYellow, image.pixelColor(150, 401)) << "only one end of the first leg is covered";
    (void)other;
}

TEST_F(MissionMapTest, anOrbitNeverShowsAndALoopClosesOnTheMap)
{
    Load(CMission::kTypeComOrbit, 0, {{5, 10}, {55, 10}}, "orbit.mis");
    CMission* loop = Load(CMission::kTypeUav, CMission::kFlagLoop, {{5, 30}, {55, 30}, {55, 60}});
    CMission::MakeCurrent(loop);
    const QImage image = Draw();
    EXPECT_EQ(QColor(Qt::black), image.pixelColor(300, 101)) << "no orbit";
    // The closing leg from (55, 60) to (5, 30), at its middle.
    EXPECT_NE(QColor(Qt::black), image.pixelColor(300, 451));
}

TEST_F(MissionMapTest, symbolsPointAlongTheRouteAndHiddenOnesAreDecagons)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{10, 30}, {50, 30, 0, CWaypoint::kFlagHidden}});
    CMission::MakeCurrent(mission);
    const QImage image = Draw();
    // The arrowhead's tip lies 6 pixels ahead of the waypoint along +x; its
    // wide coloured outline reaches past it.
    EXPECT_EQ(kYellow, image.pixelColor(107, 300));
    EXPECT_EQ(QColor(Qt::black), image.pixelColor(94, 300)) << "the rear points are 3.6 pixels back";
    // The decagon is round: 3.6 pixels every way.
    EXPECT_EQ(kYellow, image.pixelColor(500, 305));
    EXPECT_EQ(kYellow, image.pixelColor(500, 295));
    EXPECT_EQ(kYellow, image.pixelColor(495, 300));
}

TEST_F(MissionMapTest, theHitTestReachesUnder4Point8PixelsAndNeverForAMissionInUse)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{10, 30}, {50, 30}});
    Draw();
    CWaypoint* w = mission->GetFirstWaypoint();
    ASSERT_EQ(100, w->GetMapPixel().x);
    struct Case {
        POINT at;
        bool hit;
    };
    const Case cases[] = {{{100, 300}, true}, {{104, 302}, true}, {{104, 303}, false}, {{105, 300}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, w->HitTest(&c.at, nullptr)) << c.at.x << "," << c.at.y;
    mission->AddUser();
    const POINT centre = {100, 300};
    EXPECT_FALSE(w->HitTest(&centre, nullptr));
    mission->ReleaseUser();
}

} // namespace
