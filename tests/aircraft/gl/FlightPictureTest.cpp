// The demo scenario through the whole program on OpenGL: a flight launched
// from the flight manager on the current mission flies over the town. The
// camera hangs over the route; two frames a moment apart are kept, when the
// test fails, for a person to look at.
#include "DemoPictureFixture.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "aircraft/FlightManagerDialog.h"
#include "aircraft/LaunchPage.h"
#include "app/script/Scenario.h"
#include "app/shell/Talvex.h"
#include "mission/Mission.h"
#include "platform/gl/GlScenePixels.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageQueue.h"
#include "scene/math/MathUtil.h"
#include "scene/objects/GameObject.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <QApplication>
#include <QSpinBox>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using demopicture::Differs;
using demopicture::Picture;
using demopicture::WritePng;

class FlightPictureTest : public demopicture::DemoPictureTest {
protected:
    // Where a world point lands in the main camera's picture.
    POINT Project(const D3DXVECTOR3& p, const Picture& picture) const
    {
        return gltest::Project(gltest::ViewProjection(*CCamera::GetMainCamera()), p, picture.width, picture.height);
    }
};

TEST_F(FlightPictureTest, aLaunchedFlightShowsOverTheTerrainAndMovesOn)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    ASSERT_NE(nullptr, CMission::GetCurrentMission());
    EXPECT_STREQ("TownRecon.mis", CMission::GetCurrentMission()->GetFileName());

    CFlight::OpenFlightManager(nullptr);
    ASSERT_NE(nullptr, CFlightManagerDialog::GetLaunchPage());
    CFlightManagerDialog::GetLaunchPage()->GetSpeedFactor()->setValue(1);
    CFlightManagerDialog::GetLaunchPage()->Launch();
    CFlight::CloseFlightManager();
    CFlight* flight = CFlight::GetFirstFlight();
    ASSERT_NE(nullptr, flight);
    EXPECT_EQ(CCamera::kModeAnimatedChase, CCamera::GetMainCamera()->GetMode());
    // The launch chases the new flight: it is in the middle of the picture.
    Frame(0.5);
    const Picture chased = Frame(0.5);
    WritePng(testsupport::PictureFile("flight_chase.png"), chased);
    {
        const D3DXMATRIX* w = flight->GetWorldMatrix();
        const POINT middle = Project(D3DXVECTOR3(w->_41, w->_42, w->_43), chased);
        EXPECT_NEAR(LONG(chased.width / 2), middle.x, 2);
        EXPECT_NEAR(LONG(chased.height / 2), middle.y, 2);
    }

    // Over the route, behind and above the flight, looking at it.
    CCamera* camera = CCamera::GetMainCamera();
    camera->SetMode(CCamera::kModeDefault, nullptr);
    const D3DXMATRIX* at = flight->GetWorldMatrix();
    const D3DXVECTOR3 target(at->_41, at->_42, at->_43);
    const D3DXVECTOR3 eye = target - D3DXVECTOR3(at->_11, at->_12, 0) * 40.0f + D3DXVECTOR3(0, 0, 15.0f);
    D3DXMATRIX look;
    BuildLookMatrix(&look, &eye, &target);
    camera->SetMatrix(&look);

    // Paused, so that frames can be drawn without the flight moving on.
    CFlight::TogglePause();
    const Picture first = Frame(0.02);
    WritePng(testsupport::PictureFile("flight_1.png"), first);
    std::vector<D3DXVECTOR3> positions;
    for (CDroneAircraft* a = CDroneAircraft::GetFirst(); a; a = a->GetNextAircraft())
        positions.emplace_back(a->GetWorldMatrix()->_41, a->GetWorldMatrix()->_42, a->GetWorldMatrix()->_43);
    ASSERT_EQ(4u, positions.size());

    // The same frame with the aircraft taken out of the scene: every
    // aircraft's pixel was the aircraft's, not the ground's.
    for (CDroneAircraft* a = CDroneAircraft::GetFirst(); a; a = a->GetNextAircraft())
        a->GetWorldMatrix()->_43 -= 10000.0f;
    const Picture empty = Frame(0.02);
    for (const D3DXVECTOR3& p : positions) {
        const POINT px = Project(p, first);
        ASSERT_TRUE(px.x >= 0 && px.y >= 0 && px.x < LONG(first.width) && px.y < LONG(first.height));
        EXPECT_TRUE(Differs(first.At(px.x, px.y), empty.At(px.x, px.y))) << px.x << "," << px.y;
    }

    // A moment later the flight has moved on along its route.
    for (CDroneAircraft* a = CDroneAircraft::GetFirst(); a; a = a->GetNextAircraft())
        a->GetWorldMatrix()->_43 += 10000.0f;
    CFlight::TogglePause();
    const Picture second = Frame(0.4);
    WritePng(testsupport::PictureFile("flight_2.png"), second);
    int moved = 0;
    for (CDroneAircraft* a = CDroneAircraft::GetFirst(); a; a = a->GetNextAircraft()) {
        const D3DXVECTOR3 now(a->GetWorldMatrix()->_41, a->GetWorldMatrix()->_42, a->GetWorldMatrix()->_43);
        const POINT px = Project(now, second);
        ASSERT_TRUE(px.x >= 0 && px.y >= 0 && px.x < LONG(second.width) && px.y < LONG(second.height));
        EXPECT_TRUE(Differs(second.At(px.x, px.y), empty.At(px.x, px.y))) << px.x << "," << px.y;
        const POINT before = Project(positions[size_t(moved)], second);
        EXPECT_GT(std::abs(px.x - before.x) + std::abs(px.y - before.y), 3) << "the aircraft moved on screen";
        ++moved;
    }

    // Forty seconds on, chased again, the flight is over the town.
    camera->SetMode(CCamera::kModeAnimatedChase, flight);
    Frame(20.0);
    Frame(20.0);
    const Picture town = Frame(0.1);
    WritePng(testsupport::PictureFile("flight_town.png"), town);
    ASSERT_TRUE(CFlight::AnyFlights());
    const D3DXMATRIX* w = flight->GetWorldMatrix();
    EXPECT_LT(std::hypot(w->_41 - 500.0f, w->_42 - 500.0f), 260.0f);
}

} // namespace
