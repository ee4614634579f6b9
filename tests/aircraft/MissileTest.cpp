// Guided missiles and strafing rounds: homing, burn-out and drag; the
// trail's rings, their limit and their survival of a device reset; what an
// impact makes and when the missile goes; collisions; a missing record.
#include "MissileFixture.h"

#include "environment/Light.h"
#include "scene/objects/BoundingVolume.h"
#include "scene/objects/CollisionInfo.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

using missiletest::kGround;
using missiletest::MissileTest;

float Length(const D3DXVECTOR3& v) { return D3DXVec3Length(&v); }

// The aim is computed from the missile's position after the step, so the two unit vectors are
// compared by their dot product, which is 1 when they are parallel, and not for exact equality.
TEST_F(MissileTest, whileFuelLastsItThrustsTowardTheTargetsTargetFrame)
{
    CMeshObject* hideout = Place("Hideout_00", {150, 100, kGround});
    CMissile* missile = Fire({100, 100, 30}, {10, 0, 0}, {}, hideout);
    Step(10.05f, 0.05f);
    // The "Target" frame stands 0.5 aside and 2 up from the hideout's foot.
    D3DXVECTOR3 aim = D3DXVECTOR3(150, 100.5f, kGround + 2) - D3DXVECTOR3(missile->GetWorldMatrix()->_41,
                                                                          missile->GetWorldMatrix()->_42,
                                                                          missile->GetWorldMatrix()->_43);
    D3DXVec3Normalize(&aim, &aim);
    D3DXVECTOR3 thrust = missile->GetThrust();
    ASSERT_GT(Length(thrust), 1.0f);
    D3DXVec3Normalize(&thrust, &thrust);
    EXPECT_GT(D3DXVec3Dot(&thrust, &aim), 0.999f);
    // The default tank holds 10 and a step of 0.05 s burns 0.05, so fuel is counted in seconds of
    // thrust.
    EXPECT_NEAR(10.0f - 0.05f, missile->GetRemainingFuel(), 1e-5f);
}

TEST_F(MissileTest, aTargetAlongTheMissilesThirdAxisGivesNoThrust)
{
    // The launch frame is the identity: its third axis is world up.
    CMeshObject* above = Place("Brick0", {100, 100, 200});
    // The speed of 0.001 keeps the target almost exactly overhead during the step. A launch starts
    // with a thrust of 135, as the next test shows, so a length below 1 means that the step
    // replaced it.
    CMissile* missile = Fire({100, 100, 30}, {0.001f, 0, 0}, {}, above);
    Step(10.01f, 0.01f);
    EXPECT_LT(Length(missile->GetThrust()), 1.0f);
}

TEST_F(MissileTest, withoutATargetOrOnceItIsGoneTheLastThrustStays)
{
    CMissile* untargeted = Fire({100, 100, 30}, {10, 0, 0});
    const D3DXVECTOR3 first = untargeted->GetThrust();
    EXPECT_FLOAT_EQ(135.0f, first.x) << "the launch frame's first axis times the acceleration";
    CMeshObject* target = Place("Brick0", {100, 150, 30});
    CMissile* bereaved = Fire({100, 100, 30}, {10, 0, 0}, {}, target);
    Step(10.05f, 0.05f);
    const D3DXVECTOR3 steered = bereaved->GetThrust();
    // The target goes while the missile still homes on it: the next step must not reach through a
    // pointer to the dead object, and the thrust has to stay exactly what it was.
    delete target;
    Step(10.1f, 0.05f);
    EXPECT_EQ(first, untargeted->GetThrust());
    EXPECT_EQ(steered, bereaved->GetThrust());
}

TEST_F(MissileTest, afterBurnOutGravityActsAndNoRingIsAdded)
{
    MissilePhysics physics;
    // A fuel of 0.1 lasts two steps of 0.05 s, so the run to 10.2 ends after burn-out. Without
    // friction, gravity alone is left to change the velocity, by 7 * 0.05 = 0.35 a step.
    physics.InitialFuel = 0.1f;
    physics.Friction = 0;
    CMissile* missile = Fire({100, 100, 300}, {10, 0, 0}, physics);
    RunTo(10.0f, 10.2f, 0.05f);
    ASSERT_LE(missile->GetRemainingFuel(), 0.0f);
    const int rings = missile->GetTrailVertexCount();
    const float vz = missile->GetVelocity()->z;
    Step(10.25f, 0.05f);
    EXPECT_NEAR(vz - 0.05f * 7.0f, missile->GetVelocity()->z, 1e-4f);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), missile->GetThrust());
    EXPECT_EQ(rings, missile->GetTrailVertexCount());
}

TEST_F(MissileTest, dragThatWouldTakeTheWholeVelocityStopsTheMissile)
{
    MissilePhysics physics;
    // At speed 50 this drag would remove more than the whole velocity in one step of 0.1 s. The
    // result must be exactly zero and not a flight in reverse; with no acceleration, thrust cannot
    // start the missile again.
    physics.Friction = 1.0f;
    physics.Acceleration = 0;
    CMissile* missile = Fire({100, 100, 300}, {50, 0, 0}, physics);
    Step(10.1f, 0.1f);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), *missile->GetVelocity());
}

TEST_F(MissileTest, theTrailStopsAt332RingsAfterTheFirstAndKeepsItsIndexPattern)
{
    MissilePhysics physics;
    // Fuel for 100 s outlasts the 40 s run, which takes about 363 steps of 0.11 s, more than the
    // 332 further rings the trail accepts. The low speed keeps the missile over the terrain
    // throughout.
    physics.InitialFuel = 100;
    physics.Acceleration = 0;
    physics.Friction = 0;
    physics.VoxelLifespan = 10;
    CMissile* missile = Fire({100, 100, 300}, {0.01f, 0, 0}, physics);
    RunTo(10.0f, 50.0f, 0.11f);
    ASSERT_TRUE(CGameObject::IsAlive(missile));
    // Six vertices a ring: 333 rings, counting the first, make 1998. Four triangles close the
    // first ring with 12 indices; a later ring adds six quads of two triangles, which is 36
    // indices.
    EXPECT_EQ(1998, missile->GetTrailVertexCount());
    EXPECT_EQ(12 + 332 * 36, missile->GetTrailIndexCount());
    const WORD* idx = missile->GetStoredIndices(0);
    const WORD expected[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5,
                             // The second ring joined to the first.
                             0, 6, 7, 0, 7, 1, 1, 7, 8, 1, 8, 2};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(expected[i], idx[i]) << "index " << i;
    // The last quad of a ring wraps back to its first vertex.
    const WORD wrap[] = {5, 11, 6, 5, 6, 0};
    // The joining quads start at index 12 and take six indices each, so the sixth one starts at 12
    // + 5 * 6 = 42.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(wrap[i], idx[12 + 30 + i]) << "wrap index " << i;
    const TRAILVERTEX& v = missile->GetStoredVertices(1)[6];
    EXPECT_EQ(0.0f, v.u);
    EXPECT_EQ(1.0f, missile->GetStoredVertices(1)[7].u);
    EXPECT_NEAR(0.1f, v.inverseLifespan, 1e-6f);
    EXPECT_EQ(0.2f, v.growth);
    EXPECT_NEAR(1.0f, Length(v.direction), 1e-4f);
    EXPECT_EQ(1.0f, missile->GetStoredVertices(0)[0].age) << "the first ring starts faded";
}

TEST_F(MissileTest, aDeviceResetRefillsTheTrailBuffersFromTheStoredCopy)
{
    MissilePhysics physics;
    physics.Acceleration = 0;
    CMissile* missile = Fire({100, 100, 300}, {20, 0, 0}, physics);
    RunTo(10.0f, 11.0f, 0.1f);
    ASSERT_GT(missile->GetTrailVertexCount(), 6);
    // Invalidating lets go of the buffers, so the getter returns null until the restore makes new
    // ones, which must then be filled from the stored copy.
    CGameObject::InvalidateAllDeviceObjects();
    EXPECT_EQ(nullptr, missile->GetTrailVertexBuffer(0));
    CGameObject::RestoreAllDeviceObjects(m_device.Get());
    for (int h = 0; h < 2; ++h) {
        IDirect3DVertexBuffer9* vb = missile->GetTrailVertexBuffer(h);
        IDirect3DIndexBuffer9* ib = missile->GetTrailIndexBuffer(h);
        ASSERT_NE(nullptr, vb);
        ASSERT_NE(nullptr, ib);
        void* vertices = nullptr;
        void* indices = nullptr;
        // A size of 0 locks the whole buffer. The comparison covers just the vertices and indices
        // in use; an index is a WORD, hence the factor of 2.
        ASSERT_EQ(S_OK, vb->Lock(0, 0, &vertices, 0));
        ASSERT_EQ(S_OK, ib->Lock(0, 0, &indices, 0));
        const int n = missile->GetTrailVertexCount();
        EXPECT_EQ(0, std::memcmp(vertices, missile->GetStoredVertices(h), n * sizeof(TRAILVERTEX)));
        EXPECT_EQ(0, std::memcmp(indices, missile->GetStoredIndices(h), missile->GetTrailIndexCount() * 2));
        vb->Unlock();
        ib->Unlock();
    }
}

TEST_F(MissileTest, aGroundStrikeMakesFireAndSmokeButNoBricks)
{
    // Falling 20 units a second from 0.2 above the ground, the missile would be about 1.8 below it
    // after 0.1 s, so the first step is already the impact.
    CMissile* missile = Fire({100, 100, kGround + 0.2f}, {0, 0, -20});
    CLight* light = missile->GetLight();
    ASSERT_TRUE(CGameObject::IsAlive(light));
    Step(10.1f, 0.1f);
    EXPECT_TRUE(missile->IsExploded());
    EXPECT_FALSE(CGameObject::IsAlive(light));
    EXPECT_EQ(1, CountObjects<CExplosion>());
    EXPECT_EQ(1, CountObjects<CShockwave>());
    EXPECT_EQ(2, CountObjects<CParticleSystem>());
    EXPECT_EQ(0, CountObjects<CBrick>());
    // No second impact, and no volume to collide with.
    Step(10.2f, 0.1f);
    EXPECT_EQ(1, CountObjects<CExplosion>());
    BOUNDINGVOLUME volume;
    EXPECT_FALSE(missile->GetBoundingVolume(&volume));
    // It goes once its last ring is older than the rings' life (3.25 s).
    Step(13.2f, 0.1f);
    // The impact was at 10.1, so the last ring passes 3.25 s at about 13.35: the missile is still
    // there at 13.2 and gone at 13.5.
    EXPECT_TRUE(CGameObject::IsAlive(missile));
    Step(13.5f, 0.1f);
    EXPECT_FALSE(CGameObject::IsAlive(missile));
}

TEST_F(MissileTest, aHitThrowsFiftyBricksFromAMissileAndFiveFromARoundsPick)
{
    CMissile* missile = Fire({100, 100, 30}, {20, 0, 0});
    COLLISIONINFO info(missile);
    info.dwFlags = 0;
    // A hit takes three stages: OnCollision fills in the info, ApplyCollision marks the missile as
    // hit, and the next step throws the bricks. The calls are made by hand, so the struck object's
    // distance plays no part.
    missile->OnCollision(Place("Brick0", {300, 300, kGround}), &info);
    missile->ApplyCollision(&info);
    ASSERT_TRUE(missile->IsHit());
    Step(10.05f, 0.05f);
    EXPECT_EQ(50, CountObjects<CBrick>());
    CGameObject::DeleteAll();

    // A round's line of fire through a hideout.
    CMeshObject* hideout = Place("Hideout_00", {150, 100, kGround});
    // The round flies 2 above the ground, half way up the hideout, which reaches from 148 to 152
    // in x and from 98 to 102 in y.
    CMissile* round = Round({100, 100, kGround + 2}, {1, 0, 0});
    Step(10.1f, 0.05f);
    EXPECT_TRUE(round->IsExploded());
    EXPECT_EQ(5, CountObjects<CBrick>());
    EXPECT_EQ(0, CountObjects<CExplosion>()) << "a round makes no explosion";
    D3DXVECTOR3 reference;
    hideout->GetReferencePoint(&reference);
    EXPECT_FLOAT_EQ(reference.x, round->GetWorldMatrix()->_41);
}

TEST_F(MissileTest, aFastMissileStrikesASmallTargetThatNoFrameEndsIn)
{
    // Near top speed at four frames a second, 25 units a frame, past a hut 4
    // units across: no step ends in the hut. Beside it, nothing is struck.
    CMeshProperties::GetByMeshName("Hideout_00")->m_dwFlags |=
        CMeshProperties::kReactsToCollisions | CMeshProperties::kTakesDamage;
    for (const float y : {100.0f, 110.0f}) {
        SCOPED_TRACE(y);
        CMeshObject* hut = Place("Hideout_00", {150, 100, kGround});
        CMissile* missile = Fire({80, y, kGround + 1}, {100, 0, 0});
        // Five frames at this speed cover about 125 units, enough to pass the hut. The loop runs
        // on after a hit because CollideAll marks the missile and it takes the next Step to make
        // the bricks.
        for (float t = 10.25f; t < 11.4f; t += 0.25f) {
            Step(t, 0.25f);
            CGameObject::CollideAll();
        }
        const bool aimed = y == 100.0f;
        EXPECT_EQ(aimed, hut->GetOpacity() < 1.0f) << "struck";
        EXPECT_EQ(aimed, CountObjects<CBrick>() > 0);
        if (aimed) {
            EXPECT_NEAR(150, missile->GetWorldMatrix()->_41, 4) << "it bursts at the hut, not beyond";
        }
        CGameObject::DeleteAll();
    }
}

TEST_F(MissileTest, aRoundThatHitsNothingMarchesAtMost500StepsAndLandsOnTheGround)
{
    CMissile* level = Round({10, 100, kGround + 5}, {0.5f, 0, 0});
    CMissile* falling = Round({10, 200, kGround + 5}, {1, 0, -1});
    Step(10.05f, 0.05f);
    // A round's velocity is the length of one march step, so 500 steps of 0.5 end at x 260. The
    // round is still 5 above the ground there and is set down on it.
    EXPECT_NEAR(10 + 500 * 0.5f, level->GetWorldMatrix()->_41, 1e-3f);
    EXPECT_EQ(kGround, level->GetWorldMatrix()->_43);
    // Sinking 1 a step from 5 above, the round is level with the ground after five steps, which
    // does not yet count as below. The sixth step ends the march at 10 + 6 = 16.
    EXPECT_NEAR(16.0f, falling->GetWorldMatrix()->_41, 1e-4f) << "stops at the first step below the ground";
    EXPECT_EQ(kGround, falling->GetWorldMatrix()->_43);
    EXPECT_FALSE(level->IsHit());
    EXPECT_EQ(0, CountObjects<CBrick>());
}

TEST_F(MissileTest, anExplodedMissileCollidesWithNothing)
{
    CMissile* spent = Fire({100, 100, kGround + 0.2f}, {0, 0, -20});
    Step(10.05f, 0.05f);
    ASSERT_TRUE(spent->IsExploded());
    CMissile* live = Fire({200, 100, 30}, {20, 0, 0});
    COLLISIONINFO info(live);
    info.dwFlags = 0;
    live->OnCollision(spent, &info);
    EXPECT_EQ(0u, info.dwFlags);
    // The missile is passed to itself merely as a live one at hand. It shows that the 0 above
    // comes from the explosion and not from the object being a missile.
    live->OnCollision(live, &info);
    EXPECT_EQ(COLLISIONINFO::kReact, info.dwFlags) << "a live missile does count";
}

TEST_F(MissileTest, aWreckedHideoutTargetMovesTheMissilesVolumeBackOneUnit)
{
    CMeshObject* wreck = Place("Hideout_01", {300, 100, kGround});
    // Both missiles start with the same frame and velocity, so a difference between their volumes
    // comes from the target. They fly along +x, which makes one unit back one less in x.
    CMissile* aimed = Fire({100, 100, 30}, {20, 0, 0}, {}, wreck);
    CMissile* plain = Fire({100, 100, 30}, {20, 0, 0});
    BOUNDINGVOLUME a, b;
    ASSERT_TRUE(aimed->GetBoundingVolume(&a));
    ASSERT_TRUE(plain->GetBoundingVolume(&b));
    EXPECT_NEAR(b.vCenter.x - 1, a.vCenter.x, 1e-5f);
    EXPECT_NEAR(b.vBoxMin.x - 1, a.vBoxMin.x, 1e-5f);
    EXPECT_NEAR(b.vBoxMax.x - 1, a.vBoxMax.x, 1e-5f);
    EXPECT_EQ(b.vCenter.y, a.vCenter.y);
}

TEST_F(MissileTest, missingRecordsLogTheirLineAndMakeNothing)
{
    // One missing record of the two is enough: no brick is made from Brick0 either, and the log
    // gets a single line, not one for each of the fifty bricks.
    delete CMeshProperties::GetByMeshName("Brick1");
    CMissile* missile = Fire({100, 100, 30}, {20, 0, 0});
    COLLISIONINFO info(missile);
    info.dwFlags = COLLISIONINFO::kReact;
    missile->ApplyCollision(&info);
    Step(10.05f, 0.05f);
    EXPECT_EQ(0, CountObjects<CBrick>());
    // The brackets are part of the logged text, since LinesContaining looks for a plain substring
    // and not for a pattern.
    EXPECT_EQ(1, LinesContaining("ERROR: CMeshProperties::GetByMeshName ( \"Brick[0-1].x\" )"));

    delete CMeshProperties::GetByMeshName("MaverickMissile");
    EXPECT_EQ(nullptr, Fire({100, 100, 30}, {20, 0, 0}));
    EXPECT_EQ(nullptr, Round({100, 100, 30}, {1, 0, 0}));
    EXPECT_EQ(2, LinesContaining("ERROR: CMeshProperties::GetByMeshName ( \"MaverickMissile\" )"));
}

TEST_F(MissileTest, aMissileIsNeverPickedEditedOrSaved)
{
    CMissile* missile = Fire({100, 100, 30}, {20, 0, 0});
    const D3DXMATRIX ray = At({100, 90, 30});
    const D3DXVECTOR3 toward(0, 1, 0);
    EXPECT_EQ(FLT_MAX, missile->Pick(&ray, &toward));
    EXPECT_EQ(0, missile->GetEditFlags());
    EXPECT_EQ(OBJTYPE_MISSILE, missile->GetType());
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
    missile->SaveToFile(&doc, root);
    EXPECT_EQ(0, doc.GetChildCount(root));
    doc.ReleaseNode(root);
}

TEST_F(MissileTest, theTestMissileLeavesBelowTheCameraAlongItsViewAtTheSelectedObject)
{
    Camera({100, 50, 40});
    CMeshObject* target = Place("Hideout_00", {100, 150, kGround});
    CGameObject::SetSelected(target);
    // LaunchFromCamera takes no physics, so the test changes the class-wide default and puts it
    // back straight after the launch. Both resets stand before the ASSERT, which would otherwise
    // leave the test early with the changes still in force.
    MissilePhysics::GetDefault().Acceleration = 50;
    CMissile* missile = CMissile::LaunchFromCamera();
    MissilePhysics::GetDefault() = MissilePhysics{};
    CGameObject::SetSelected(nullptr);
    ASSERT_NE(nullptr, missile);
    const D3DXMATRIX& m = *missile->GetWorldMatrix();
    EXPECT_EQ(D3DXVECTOR3(100, 50, 33), D3DXVECTOR3(m._41, m._42, m._43));
    EXPECT_EQ(D3DXVECTOR3(0, 1, 0), *missile->GetVelocity()) << "the camera's view axis";
    EXPECT_FLOAT_EQ(50.0f, missile->GetThrust().y) << "the class-wide physics";
    Step(10.05f, 0.05f);
    D3DXVECTOR3 thrust = missile->GetThrust();
    EXPECT_GT(thrust.y, 0.0f) << "homing on the selected hideout";
}

} // namespace
