/*
 * Drives the collision pass over small scenes of probes and checks who is found, who is told and
 * in what order. Bodies join the moving list, then FindCollision is asked directly or CollideAll
 * runs the whole pass, and the probes' journal is compared. Looped cases share one global list, so
 * each ends by emptying it.
 */
#include "SceneProbe.h"

namespace {

using namespace scenetest;

class CollisionTest : public SceneTest {
protected:
    // A moving probe at x with a cube of half-size 1.
    CProbe* MakeBody(const std::string& name, float x, float velocity)
    {
        CProbe* p = Make(name);
        p->SetBody(x, 0, 0, 1);
        // Joining overwrites the whole collision flag word, so a test that wants further flags
        // must add them after this.
        p->AddToMovingList();
        *p->GetVelocity() = D3DXVECTOR3(velocity, 0, 0);
        return p;
    }
};

TEST_F(CollisionTest, spheresMustOverlapNotMerelyTouch)
{
    // Boxes that only touch do count as a hit, as the box test below shows at its own 2.0, so here
    // it is the spheres that refuse at 2.0.
    struct Case {
        float x;
        bool collides;
    } cases[] = {{2.0f, false}, {1.999f, true}, {3.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CProbe* mover = MakeBody("mover", 0, 1);
        CProbe* other = MakeBody("other", c.x, 0);
        EXPECT_EQ(c.collides ? other : nullptr, mover->FindCollision());
        CGameObject::DeleteAll();
    }
}

TEST_F(CollisionTest, onlyTheMoverIsToldWhenTheOtherDoesNotReceiveCollisions)
{
    MakeBody("mover", 0, 1);
    MakeBody("other", 1.5f, 0);
    CGameObject::CollideAll();
    EXPECT_EQ((Names{"mover.hit-by-other", "mover.apply"}), journal);
}

TEST_F(CollisionTest, bothAreToldWhenTheOtherReceivesCollisions)
{
    MakeBody("mover", 0, 1);
    CProbe* other = MakeBody("other", 1.5f, 0);
    other->SetCollisionFlags(other->GetCollisionFlags() | CGameObject::kReceivesCollisions);
    CGameObject::CollideAll();
    EXPECT_EQ((Names{"mover.hit-by-other", "other.hit-by-mover", "mover.apply", "other.apply"}), journal);
}

TEST_F(CollisionTest, objectsAtRestAndObjectsWithoutAVolumeTakeNoPart)
{
    MakeBody("resting", 0, 0);
    MakeBody("other", 1.5f, 0);
    CProbe* ghost = MakeBody("ghost", 0.5f, 1);
    // The ghost moves and overlaps both others, so only its missing volume keeps the journal
    // empty.
    ghost->bHasVolume = false;
    CGameObject::CollideAll();
    EXPECT_TRUE(journal.empty());
}

TEST_F(CollisionTest, aBoxCornerDecidesWhereTheSpheresOverlap)
{
    // Spheres of radius 2 around cubes of half-size 1: at 2.5 the spheres
    // overlap and the boxes are apart.
    struct Case {
        float x;
        bool collides;
    } cases[] = {{2.5f, false}, {2.0f, true}, {1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CProbe* mover = MakeBody("mover", 0, 1);
        CProbe* other = MakeBody("other", c.x, 0);
        // Radii of 2 reach 4 apart, so the spheres overlap in every case. The facing sides stand
        // at 1 and x - 1: at 2.5 that leaves a gap of 0.5, at 2.0 they meet.
        mover->volume.fRadius = other->volume.fRadius = 2;
        EXPECT_EQ(c.collides ? other : nullptr, mover->FindCollision());
        CGameObject::DeleteAll();
    }
}

TEST_F(CollisionTest, theWalkGoesOnWhenTheHitObjectDeletesItselfAndWasNext)
{
    MakeBody("mover", 0, 1);
    CProbe* other = MakeBody("other", 1.5f, 0);
    // Out of reach of the others, but still ahead on the moving list when other is deleted, so the
    // walk has somewhere to go on to.
    MakeBody("far", 50, 1);
    other->SetCollisionFlags(other->GetCollisionFlags() | CGameObject::kReceivesCollisions);
    other->onApplyCollision = [](CProbe* self) {
        delete self;
        return 1;
    };
    CGameObject::CollideAll();
    EXPECT_EQ((Names{"mover.hit-by-other", "other.hit-by-mover", "mover.apply", "other.apply",
                     "other.deleted"}),
              journal);
    EXPECT_EQ(2, CGameObject::GetObjectCount());
}

TEST_F(CollisionTest, theRecordsCopyEachObjectsMotion)
{
    CProbe* mover = MakeBody("mover", 0, 3);
    *mover->GetAngularVelocity() = D3DXVECTOR3(0, 0, 2);
    COLLISIONINFO info(mover);
    EXPECT_EQ(0u, info.dwFlags);
    EXPECT_EQ(D3DXVECTOR3(3, 0, 0), info.vVelocity);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 2), info.vAngularVelocity);
    EXPECT_EQ(*mover->GetWorldMatrix(), info.matWorld);
    BOUNDINGVOLUME empty;
    EXPECT_EQ(0.0f, empty.fRadius);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), empty.vBoxMax);
}

} // namespace
