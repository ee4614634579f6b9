/*
 * Builds vehicles on test terrain through the fixture's helpers and checks their life from
 * creation to deletion, then how they drive, stand and look. Records made by VehicleRecord or Cube
 * feed Place, which yields a CVehicle; Step or FrameMoveAll then moves time on, and the tests read
 * back matrices, wheels, labels, lights or particle systems. Much of the state is static and
 * shared: the lists of vehicles, labels and particle systems, the current mission and the
 * show-missions switch. Tests that loop over cases therefore empty the lists they count before the
 * next case. Effects such as exhaust also need a camera in place and a direct Render call.
 */
#include "VehicleFixture.h"

#include "app/shell/SceneFile.h"
#include "environment/Light.h"
#include "environment/ParticleSystem.h"
#include "meshgen/Models.h"
#include "meshgen/Textures.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/DrivingDynamics.h"
#include "scene/text/Text.h"
#include "support/TempFolder.h"
#include "vehicles/Player.h"
#include "vehicles/PlayerVehicle.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vehicletest {
namespace {

using Vehicle = VehicleTest;

// Walks the linked list from its head, so the result is in list order, not sorted; the identifier
// test compares that order too.
std::vector<int> Ids()
{
    std::vector<int> ids;
    for (CVehicle* p = CVehicle::GetFirst(); p; p = p->GetNext())
        ids.push_back(p->GetId());
    return ids;
}

// One round of the identifier test: three vehicles are made, some are deleted, and the next one
// made must get the number in next.
struct IdCase {
    const char* what;
    std::vector<int> deleted; // indices of the first vehicles, deleted in order
    int next;
};

// Identifiers are reused from the bottom. With 0 and 1 deleted and 2 alive, the next vehicle gets
// 0, not 1 and not 3; only when 0 to 2 are all held does it get 3.
TEST_F(Vehicle, aNewVehicleTakesTheLowestIdentifierNoLiveVehicleHolds)
{
    const IdCase cases[] = {
        {"none deleted", {}, 3},
        {"the middle one", {1}, 1},
        {"the first two", {0, 1}, 0},
        {"the last one", {2}, 2},
    };
    CMeshProperties* record = VehicleRecord();
    for (const IdCase& c : cases) {
        std::vector<CVehicle*> made;
        for (int i = 0; i < 3; ++i)
            made.push_back(Place(record, 20.0f + 15 * i, 50));
        EXPECT_EQ((std::vector<int>{0, 1, 2}), Ids()) << c.what;
        // The indices count positions in made. They equal the identifiers because the check above
        // has just shown the three to be numbered 0, 1, 2.
        for (int i : c.deleted)
            CVehicle::DeleteVehicle(made[i]);
        CVehicle* next = Place(record, 80, 50);
        EXPECT_EQ(c.next, next->GetId()) << c.what;
        // Frees the numbers again; without it the next round's vehicles would not start at 0.
        CVehicle::DeleteAll();
        EXPECT_EQ(0, CVehicle::GetCount()) << c.what;
    }
}

// Player and vehicle own each other: deleting either one deletes its partner and takes both out of
// their lists. The test goes through both directions, so it must never delete the second half of a
// pair itself.
TEST_F(Vehicle, deletingAVehicleTwiceThroughTheListOrThroughItsPlayerIsSafe)
{
    CMeshProperties* record = VehicleRecord();
    CVehicle* owned = Place(record, 30, 50);
    CVehicle* other = Place(record, 60, 50);
    auto* player = new CPlayer("Player", owned, 0, CPlayer::kFlagLocal);
    EXPECT_EQ(player, owned->GetOwner());
    delete player; // takes its vehicle along
    EXPECT_EQ(1, CVehicle::GetCount());
    EXPECT_EQ(other, CVehicle::GetFirst());
    // The object behind owned went with its player, so from here on nothing may read through this
    // pointer.
    CVehicle::DeleteVehicle(owned); // no longer listed: nothing happens
    auto* second = new CPlayer("Player", other, 0, CPlayer::kFlagLocal);
    delete other; // takes its player along
    EXPECT_FALSE(CPlayer::IsInList(second));
    EXPECT_EQ(0, CVehicle::GetCount());
}

TEST_F(Vehicle, thePlayerVehicleIsTheFirstOneWithoutACourse)
{
    // With no vehicle at all the answer is null, whereas two vehicles without a course leave the
    // choice to list order.
    EXPECT_EQ(nullptr, CVehicle::GetPlayerVehicle(false));
    CVehicle* first = Place(VehicleRecord(), 30, 50);
    Place(VehicleRecord("Other.x"), 60, 50);
    EXPECT_EQ(first, CVehicle::GetPlayerVehicle(false));
    EXPECT_EQ(first, CVehicle::GetPlayerVehicle(true));
}

// Expected numbers come from the body box and the record. The radius is 0.4 x 3 / 2 = 0.6 and the
// travel 2 x 0.6 x 0.3 = 0.36; the hubs lie 1 inside the box's ends and 0.2 inside its sides.
TEST_F(Vehicle, wheelsSitAtTheAxlesAndTheBodyRestsOnThemAtTheRestCompression)
{
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    const DRIVINGDYNAMICS& dd = *v->GetDrivingDynamics();
    // Box 8 x 4 x 3: radius 0.4 x 3 / 2, travel 2 r x 0.3.
    const float r = 0.6f;
    // BodyHeight counts in wheel diameters. The body is raised by 2 r x BodyHeight and the hub is
    // lowered by the same amount in body space, so the hub ends up exactly r above the ground,
    // whatever BodyHeight is.
    const D3DXVECTOR3 hubs[4] = {{3, -1.8f, r - 2 * r * dd.BodyHeight},
                                 {3, 1.8f, r - 2 * r * dd.BodyHeight},
                                 {-3, -1.8f, r - 2 * r * dd.BodyHeight},
                                 {-3, 1.8f, r - 2 * r * dd.BodyHeight}};
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair, with the -y side first in each.
    // Only the rear pair is driven.
    for (int i = 0; i < CVehicle::kWheelCount; ++i) {
        CWheel* w = v->GetWheel(i);
        EXPECT_NEAR(r, w->GetRadius(), 1e-5f);
        EXPECT_NEAR(0.4f, w->GetWidth(), 1e-5f);
        EXPECT_NEAR(2 * r * 0.3f, w->GetSuspensionTravel(), 1e-5f);
        EXPECT_NEAR(hubs[i].x, w->GetHubPosition()->x, 1e-5f) << i;
        EXPECT_NEAR(hubs[i].y, w->GetHubPosition()->y, 1e-5f) << i;
        EXPECT_NEAR(hubs[i].z, w->GetHubPosition()->z, 1e-5f) << i;
        EXPECT_EQ(i >= 2, w->IsDriven()) << i;
        EXPECT_NEAR(0.0f, w->GetContactHeight(), 1e-4f) << "touches the ground " << i;
        // At rest the compression is the inverse of the spring strength, so a stiffer spring sits
        // less compressed.
        EXPECT_NEAR(1 / dd.SpringStrength, w->GetCompression(), 1e-4f) << i;
    }
    EXPECT_NEAR(dd.FrontWheelDiameter * dd.BodyHeight * 3, v->GetWorldMatrix()->_43, 1e-5f);
}

// Moving a vehicle while no time passes is the risky case for the spin: a rate taken as distance
// over elapsed time would divide by zero, and an infinite or NaN angle would then stay in the
// wheel for good.
TEST_F(Vehicle, wheelsMovedWhilePausedKeepAFiniteSpin)
{
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    *v->GetVelocity() = Forward(v) * 5.0f;
    for (int n = 0; n < 10; ++n)
        Step(v, 1);
    // The pause: no simulation time passes, and the editor moves it.
    CGameObject::IncrementFrameCount();
    // The elapsed time is 0 and m_time stays as it was, while the frame counter above still
    // advances.
    CGameObject::FrameMoveAll(m_time, 0, 1);
    v->MoveTo(60, 55);
    v->UpdateDrivingPhysics(1, 0, 0, false);
    for (int i = 0; i < CVehicle::kWheelCount; ++i) {
        EXPECT_TRUE(std::isfinite(v->GetWheel(i)->GetSpinRate())) << i;
        EXPECT_TRUE(std::isfinite(v->GetWheel(i)->GetSpinAngle())) << i;
    }
    EXPECT_NEAR(60.0f, v->GetWorldMatrix()->_41, 1e-4f);
}

// Adds a race course to the vehicle fixture. It also serves the RaceCourse tests through an alias,
// which GoogleTest reports as a suite of its own.
class PlayerVehicle : public VehicleTest {
protected:
    // Turns the points into mission text, one waypoint for each in the given order, loads it and
    // makes it the current mission. The file name is the same on each call, so a later course
    // overwrites the earlier file and also replaces the earlier mission as the current one.
    CMission* Course(const std::vector<std::pair<float, float>>& points)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Mission Type=\"0\" Flags=\"1\">\n";
        for (const auto& [x, y] : points)
            text += "  <Waypoint Xcoord=\"" + std::to_string(x) + "\" Ycoord=\"" + std::to_string(y) +
                    "\" MetersAboveTerrain=\"0\" Flags=\"0\"/>\n";
        text += "</Mission>\n";
        const std::string path = m_folder.File("course.mis");
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before the mission is constructed from the path.
        std::ofstream(path, std::ios::binary) << text;
        auto* mission = new CMission(path.c_str());
        CMission::MakeCurrent(mission);
        return mission;
    }
    // GoogleTest builds a new fixture for each test, so a course file is not carried over from one
    // test to the next.
    testsupport::TempFolder m_folder;
};

TEST_F(PlayerVehicle, resetPutsOneVehicleAtTheCourseStartOnTheGroundUnderTheChaseCamera)
{
    // The ground climbs along both axes, so wheels at different places need different heights. On
    // level ground the elevation check at the end would pass even if one height were used for all
    // four.
    OpenGround(100, 10, [](int x, int y) { return float(x + y); });
    auto* camera = new CCamera;
    CMeshProperties* record = VehicleRecord();
    // Two vehicles stand about beforehand so that the reset has something to clear away.
    Place(record, 20, 20);
    Place(record, 30, 20);
    CMission* course = Course({{40, 50}, {60, 50}, {60, 70}});
    CVehicle* v = ResetPlayerVehicle();
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(1, CVehicle::GetCount());
    // Number 0 is free only if the two earlier vehicles no longer hold their numbers; a vehicle
    // made beside them would have got 2.
    EXPECT_EQ(0, v->GetId());
    EXPECT_EQ(v, CVehicle::GetPlayerVehicle(false));
    EXPECT_EQ(v, CGameObject::GetSelected());
    EXPECT_EQ(CVehicle::kDriverThirdPersonCamera, camera->GetMode());
    EXPECT_EQ(v, camera->GetTarget());
    EXPECT_FALSE(CMission::GetShowMissions());
    const D3DXMATRIX& start = *course->GetFirstWaypoint()->GetWorldMatrix();
    EXPECT_NEAR(start._41, v->GetWorldMatrix()->_41, 0.01f);
    EXPECT_NEAR(start._42, v->GetWorldMatrix()->_42, 0.01f);
    for (int i = 0; i < CVehicle::kWheelCount; ++i) {
        CWheel* w = v->GetWheel(i);
        const D3DXMATRIX& m = *w->GetWorldMatrix();
        EXPECT_NEAR(CTerrain::GetElevation(m._41, m._42), w->GetContactHeight(), 0.05f) << "wheel " << i;
    }
    // The reset switched the missions off in static state, which would otherwise carry over into
    // later tests.
    CMission::SetShowMissions(true);
}

using RaceCourse = PlayerVehicle;

// AssignRaceCourse works as a switch. A vehicle without a course takes the one given and returns
// true; a vehicle that has one lets it go, ignores the argument and returns false. The course's
// user count follows each change.
TEST_F(RaceCourse, aCourseIsTakenOnlyByAVehicleWithoutOneAndIsHeldUntilReleased)
{
    CVehicle* v = Place(VehicleRecord(), 20, 20);
    CMission* course = Course({{40, 50}, {60, 50}, {60, 70}});
    CMission* other = Course({{30, 30}, {50, 30}});
    // Making the second course left it as the current mission, so the first is put back.
    CMission::MakeCurrent(course);
    EXPECT_FALSE(v->AssignRaceCourse(nullptr));
    EXPECT_TRUE(v->AssignRaceCourse(course));
    EXPECT_EQ(course, v->GetRaceCourse());
    EXPECT_EQ(1, course->GetUserCount());
    EXPECT_EQ(nullptr, CVehicle::GetPlayerVehicle(false)) << "it drives itself";
    // At the start, at rest.
    EXPECT_NEAR(40.0f, v->GetWorldMatrix()->_41, 0.01f);
    EXPECT_NEAR(50.0f, v->GetWorldMatrix()->_42, 0.01f);
    EXPECT_EQ(0.0f, D3DXVec3Length(v->GetVelocity()));
    // A second assignment only lets go of the first course.
    EXPECT_FALSE(v->AssignRaceCourse(other));
    EXPECT_EQ(nullptr, v->GetRaceCourse());
    EXPECT_EQ(0, course->GetUserCount());
    // The count of the refused course stays 0: changing courses takes two calls, one to release
    // and one to take.
    EXPECT_EQ(0, other->GetUserCount());
    EXPECT_TRUE(v->AssignRaceCourse(course));
    // Releases the course from outside the vehicle, which itself stays alive and can still be
    // asked for its course.
    CMeshObject::ReleaseVehicleMissions();
    EXPECT_EQ(nullptr, v->GetRaceCourse());
    EXPECT_EQ(0, course->GetUserCount());
}

TEST_F(Vehicle, anEditedRecordGivesItsVehiclesNewWheelsStandingOnTheGround)
{
    CMeshProperties* record = VehicleRecord();
    CVehicle* v = Place(record, 50, 50);
    // Only the front diameter changes. The front radius becomes 0.6 x 3 / 2 = 0.9, while the rear
    // stays at 0.4 x 3 / 2 = 0.6.
    record->GetDrivingDynamics()->FrontWheelDiameter = 0.6f;
    CMeshObject::RealignAllWithMesh(v->GetMesh());
    EXPECT_NEAR(0.6f * 3 / 2, v->GetWheel(0)->GetRadius(), 1e-5f);
    EXPECT_NEAR(0.4f * 3 / 2, v->GetWheel(2)->GetRadius(), 1e-5f);
    // Only the front pair is checked, since the body's height is worked out from the front
    // diameter, as the axle test shows, and the rear wheels are now smaller.
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(0.0f, v->GetWheel(i)->GetContactHeight(), 1e-3f) << "front wheel " << i;
}

// The two flags say which of the reset's two needs, a current mission and a ground-vehicle record,
// is present.
struct MissingCase {
    const char* what;
    bool mission;
    bool vehicleRecord;
};

TEST_F(PlayerVehicle, withoutACourseOrAVehicleRecordNothingChanges)
{
    // The case without a mission comes first, before the loop has made any course.
    const MissingCase cases[] = {{"no mission", false, true}, {"no ground-vehicle record", true, false}};
    for (const MissingCase& c : cases) {
        CMeshProperties* record = c.vehicleRecord ? VehicleRecord() : Cube("Crate.x");
        if (c.vehicleRecord)
            Place(record, 20, 20);
        if (c.mission)
            Course({{40, 50}, {60, 50}});
        // This is 1 in the first case and 0 in the second, so the comparison below shows both that
        // nothing is removed and that nothing is added.
        const int before = CVehicle::GetCount();
        EXPECT_EQ(nullptr, ResetPlayerVehicle()) << c.what;
        EXPECT_EQ(before, CVehicle::GetCount()) << c.what;
        // Objects go before the records they were built from. The records must go too, or the
        // first case's vehicle record would still be there to serve the second case.
        CGameObject::DeleteAll();
        CMeshProperties::DeleteAll();
    }
}

} // namespace
} // namespace vehicletest

namespace vehicletest {
namespace {

// The record, not the scene file, decides what an entry becomes: both entries are written as
// MeshObject, yet Quad turns into a vehicle and Crate does not. The last four numbers of the
// matrix are the translation row, here 40, 50, 0, 1.
TEST_F(Vehicle, aSceneFileMakesVehiclesOfGroundVehicleRecordsAndNeverSavesThem)
{
    VehicleRecord("Quad.x");
    Cube("Crate.x");
    const std::string path = m_models.Models().parent_path().string() + "/scene.mob";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Scene>\n"
                           "  <MeshObject PropertiesName=\"Quad\" WorldMatrix=\"1,0,0,0,0,1,0,0,0,0,1,0,40,50,0,1\"/>\n"
                           "  <MeshObject PropertiesName=\"Crate\" WorldMatrix=\"1,0,0,0,0,1,0,0,0,0,1,0,60,50,0,1\"/>\n"
                           "</Scene>\n";
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
    ASSERT_EQ(1, CVehicle::GetCount());
    EXPECT_NEAR(40.0f, CVehicle::GetFirst()->GetWorldMatrix()->_41, 1e-4f);
    // A vehicle counts as a mesh object as well, so the total is 2, not 1.
    EXPECT_EQ(2, CMeshObject::GetInstanceCount());

    const std::string saved = m_models.Models().parent_path().string() + "/saved.mob";
    ASSERT_TRUE(CSceneFile::Save(saved.c_str()));
    std::ifstream in(saved);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finding the crate proves that the file was really written; without this check an empty file
    // would satisfy the next one.
    EXPECT_NE(std::string::npos, text.find("\"Crate\""));
    EXPECT_EQ(std::string::npos, text.find("\"Quad\"")) << text;
}

// Copies the texts into strings, so they outlive the labels, and keeps list order, which the
// expected prompts must match.
std::vector<std::string> Labels()
{
    std::vector<std::string> texts;
    for (CText* p = CText::GetFirstLabel(); p; p = p->GetNextLabel())
        texts.push_back(p->GetText());
    return texts;
}

struct LeanCase {
    const char* what;
    float pitch; // turn about the own y axis: positive lifts the nose
    float roll;  // turn about the own x axis: positive lifts the +y side
    std::vector<std::string> prompts;
};

// Each case tilts a fresh vehicle, lifts it clear of the ground and compares the prompts. Leaning
// back or forward answers the pitch, left or right the roll. When both are needed the pitch prompt
// comes first, as in Lean Back! followed by Lean Left!
TEST_F(Vehicle, anAirbornePlayerVehicleIsToldWhichWayToLean)
{
    const LeanCase cases[] = {
        {"level", 0, 0, {}},
        {"nose down", -0.8f, 0, {"Lean Back!"}},
        {"nose up", 0.8f, 0, {"Lean Forward!"}},
        {"nose down, rolled onto its +y side", -1.0f, -0.8f, {"Lean Back!", "Lean Left!"}},
        {"rolled onto its -y side", 0, 0.8f, {"Lean Right!"}},
    };
    CMeshProperties* record = VehicleRecord();
    for (const LeanCase& c : cases) {
        CVehicle* v = Place(record, 50, 50);
        D3DXMATRIX* m = v->GetWorldMatrix();
        MatrixRotateLocalAxes(m, 0, c.roll, c.pitch);
        m->_43 += 20;
        for (int n = 0; n < 3; ++n)
            Step(v, 0);
        ASSERT_TRUE(v->IsAirborne()) << c.what;
        EXPECT_EQ(c.prompts, Labels()) << c.what;
        delete v;
        // Labels are shared by the whole program, so one left here would be counted among the next
        // case's prompts.
        CText::DeleteAll();
    }
}

// The speeds 30 and 40 lie on either side of the wash speed. In the second case four seconds would
// take 0.55 down to 0.45, and the lower limit holds it at 0.5.
TEST_F(Vehicle, mudWashesOffAboveTheWashSpeedButNeverBelowHalf)
{
    struct MudCase {
        float speed, mud, seconds, expected;
    };
    const MudCase cases[] = {
        {40, 1.0f, 4, 0.9f},   // 0.025 a second
        {40, 0.55f, 4, 0.5f},  // no lower than half
        {30, 1.0f, 4, 1.0f},   // too slow to wash
    };
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    for (const MudCase& c : cases) {
        v->SetMudAmount(c.mud);
        *v->GetVelocity() = Forward(v) * c.speed;
        // Four seconds make 240 frames. Step is not called, and the speed is set once for each
        // case before the loop. The same vehicle serves all cases, so mud and velocity are both
        // set afresh.
        for (int n = 0; n < int(c.seconds * 60); ++n) {
            m_time += kDt;
            CGameObject::FrameMoveAll(m_time, kDt, 1);
            v->Render(m_device.Get());
        }
        EXPECT_NEAR(c.expected, v->GetMudAmount(), 1e-3f) << c.speed << " " << c.mud;
    }
}

TEST_F(Vehicle, onlyARecordWithExhaustAndHeadlightsGivesAHeadlightThatLeadsTheVehicle)
{
    CVehicle* plain = Place(VehicleRecord(), 30, 50);
    EXPECT_EQ(nullptr, plain->GetHeadlight());
    CMeshProperties* lit = VehicleRecord("Lit.x");
    // The flag goes onto the record before the vehicle is made from it.
    lit->m_dwFlags |= CMeshProperties::kExhaustHeadlights;
    CVehicle* v = Place(lit, 60, 50, 1.0f);
    ASSERT_NE(nullptr, v->GetHeadlight());
    *v->GetVelocity() = Forward(v) * 5.0f;
    for (int n = 0; n < 30; ++n)
        Step(v, 1);
    CGameObject::FrameMoveAll(m_time, kDt, 1);
    const D3DXMATRIX& light = *v->GetHeadlight()->GetWorldMatrix();
    // It shines along the vehicle's forward axis from 5 units ahead of its origin.
    const D3DXVECTOR3 ahead(light._31, light._32, light._33), forward = Forward(v);
    // Both are unit vectors, so a dot product of 1 means that they point the same way.
    EXPECT_NEAR(1.0f, D3DXVec3Dot(&ahead, &forward), 1e-4f);
    D3DXVECTOR3 offset = D3DXVECTOR3(light._41, light._42, light._43) - Position(v);
    EXPECT_NEAR(5.0f, D3DXVec3Dot(&offset, &forward), 0.05f);
    delete v;
    // The list of lights is empty, so the headlight went with its vehicle, and the plain vehicle
    // still standing added none.
    EXPECT_EQ(nullptr, CLight::GetFirstLight());
}

// A camera 20 units behind the vehicle and above it, looking at it, so that
// drawing the vehicle runs its exhaust.
void WatchFromBehind(CVehicle* v, float heading)
{
    D3DXMATRIX view, eye;
    const D3DXMATRIX& world = *v->GetWorldMatrix();
    const D3DXVECTOR3 at(world._41, world._42, world._43);
    // The heading must be the one the vehicle was placed with. For 0.5 and a vehicle at (60, 50)
    // the eye is about 17.55 back in x and 9.59 in y, at (42.45, 40.41).
    const D3DXVECTOR3 from(at.x - 20 * std::cos(heading), at.y - 20 * std::sin(heading), at.z + 10), up(0, 0, 1);
    D3DXMatrixLookAtLH(&view, &from, &at, &up);
    // The view matrix takes world points to the eye; the camera wants its own place in the world,
    // which is the inverse.
    D3DXMatrixInverse(&eye, nullptr, &view);
    auto* camera = new CCamera;
    camera->SetMatrix(&eye);
    camera->UpdateProjectionMatrix();
    camera->BeginRender();
}

// Keeps list order, on which the exhaust test relies to tell the two pipes apart by index.
std::vector<CParticleSystem*> Puffs()
{
    std::vector<CParticleSystem*> systems;
    for (CParticleSystem* p = CParticleSystem::GetFirstParticleSystem(); p; p = p->GetNextParticleSystem())
        systems.push_back(p);
    return systems;
}

TEST_F(Vehicle, anExhaustVehicleDrawnPuffsFromBothPipesEveryQuarterSecondWhileIdling)
{
    CMeshProperties* record = VehicleRecord("Smoky.x");
    record->m_dwFlags |= CMeshProperties::kExhaustHeadlights;
    // At this scale the offsets expected below, 4.9 back, 0.55 aside and 2.35 up, stand for 49,
    // 5.5 and 23.5 in the model's own units.
    record->m_fScalingFactor = 0.1f;
    CVehicle* v = Place(record, 60, 50, 0.5f);
    *v->GetVelocity() = D3DXVECTOR3(1, 2, 0);
    WatchFromBehind(v, 0.5f);
    m_time += 0.01f;
    CGameObject::FrameMoveAll(m_time, 0.01f, 1);
    v->Render(m_device.Get());
    const std::vector<CParticleSystem*> first = Puffs();
    ASSERT_EQ(2u, first.size());
    const D3DXVECTOR3 forward = Forward(v), lateral = Lateral(v);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ("Exhaust.par", first[i]->GetTypeName());
        const D3DXMATRIX& m = *first[i]->GetWorldMatrix();
        const D3DXVECTOR3 offset = D3DXVECTOR3(m._41, m._42, m._43) - Position(v);
        EXPECT_NEAR(-4.9f, D3DXVec3Dot(&offset, &forward), 1e-3f);
        EXPECT_NEAR(i == 0 ? -0.55f : 0.55f, D3DXVec3Dot(&offset, &lateral), 1e-3f);
        EXPECT_NEAR(2.35f, offset.z, 1e-3f);
        // A puff leaves with the vehicle's velocity plus 7 units a second backwards. At heading
        // 0.5 that is about (1, 2, 0) - (6.14, 3.36, 0) = (-5.14, -1.36, 0). The vehicle drifts
        // across its heading here, so adding speeds instead of vectors would fail.
        const D3DXVECTOR3 miss = *first[i]->GetVelocity() - (D3DXVECTOR3(1, 2, 0) - forward * 7.0f);
        EXPECT_NEAR(0.0f, D3DXVec3Length(&miss), 1e-4f);
    }
    // Idling, the next puffs wait a quarter second.
    const struct {
        float dt;
        size_t puffs;
    } steps[] = {{0.24f, 0}, {0.02f, 2}, {0.25f, 0}};
    for (const auto& step : steps) {
        // Clears the earlier puffs, so the count below holds only those of this step.
        CParticleSystem::DeleteAll();
        m_time += step.dt;
        CGameObject::FrameMoveAll(m_time, step.dt, 1);
        v->Render(m_device.Get());
        EXPECT_EQ(step.puffs, Puffs().size()) << step.dt;
    }
    CParticleSystem::DeleteAll();
}

// The pipes are fixed points of the model; the demo truck's record scales
// them to its own tailgate, so its puffs leave from behind it, not from
// tens of metres away.
TEST_F(Vehicle, theDemoTrucksExhaustLeavesJustBehindItsTailgate)
{
    ASSERT_TRUE(meshgen::WriteTextures(m_models.Models().string()));
    // Picks the truck out of the demo models and writes its mesh and record as files, which
    // LoadAll then reads. If there were no truck, nothing would be written and the null check
    // below would end the test.
    for (const meshgen::DemoModel& model : meshgen::DemoModels()) {
        if (model.meshName != "Truck")
            continue;
        m_models.Write("Truck.x", meshgen::WriteXText(model.frames));
        m_models.Write("Truck.smp", meshgen::RecordText(model));
    }
    CMeshProperties::LoadAll();
    CMeshProperties* record = CMeshProperties::GetByMeshName("Truck");
    ASSERT_NE(nullptr, record);
    CVehicle* v = Place(record, 60, 50, 0.5f);
    WatchFromBehind(v, 0.5f);
    m_time += 0.01f;
    CGameObject::FrameMoveAll(m_time, 0.01f, 1);
    v->Render(m_device.Get());
    const std::vector<CParticleSystem*> puffs = Puffs();
    ASSERT_EQ(2u, puffs.size());
    const D3DXVECTOR3 forward = Forward(v), lateral = Lateral(v);
    for (CParticleSystem* puff : puffs) {
        const D3DXMATRIX& m = *puff->GetWorldMatrix();
        const D3DXVECTOR3 offset = D3DXVECTOR3(m._41, m._42, m._43) - Position(v);
        // The tailgate stands 3 m behind the truck's middle; its box is
        // 2.4 m wide and its bed 0.7 to 2.8 m above the ground.
        EXPECT_GT(D3DXVec3Dot(&offset, &forward), -3.5f);
        EXPECT_LT(D3DXVec3Dot(&offset, &forward), -3.0f);
        // Half of the box's 2.4 m width, so both pipes lie within the truck's sides.
        EXPECT_LT(std::fabs(D3DXVec3Dot(&offset, &lateral)), 1.2f);
        EXPECT_GT(offset.z, 0.7f);
        EXPECT_LT(offset.z, 2.8f);
    }
    CParticleSystem::DeleteAll();
}

} // namespace
} // namespace vehicletest
