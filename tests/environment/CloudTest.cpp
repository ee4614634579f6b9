// Clouds and plumes: when a plume emits, how its puffs live and drift, the
// static cloud's ball of puffs, the scene element, and picking, moving,
// turning and the map icon's hit test.
#include "VoxelFixture.h"

#include "environment/Cloud.h"
#include "environment/CloudVoxel.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

using voxeltest::VoxelTest;

// The tests count from a clock that stands at 10 when the fixture is ready, so a plume made at
// once with a period of 0.5 is due after 10.5. Step takes the new time and the length of the
// frame.
class CloudTest : public VoxelTest {
protected:
    static CCloud* Plume(const VoxelDesc& desc = VoxelDesc(), float fPeriod = 0.5f, D3DXVECTOR3 base = {50, 50, 0})
    {
        return new CCloud(&base, fPeriod, &desc);
    }
    // Copies the list into a vector in list order, so a test can compare puffs by position before
    // and after a run.
    static std::vector<CCloudVoxel*> Puffs(CCloud* cloud)
    {
        std::vector<CCloudVoxel*> puffs;
        for (CCloudVoxel* p = cloud->GetFirstVoxel(); p; p = p->GetNextVoxel())
            puffs.push_back(p);
        return puffs;
    }
    static D3DXVECTOR3 At(CGameObject* p) { return MatrixRowOf(*p->GetWorldMatrix()); }
    // The translation is in the fourth row of the matrix, as Direct3D's row vectors have it.
    static D3DXVECTOR3 MatrixRowOf(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }
};

TEST_F(CloudTest, aPlumeEmitsItsFirstPuffOnePeriodAfterItWasMadeAndThenOnePerPeriod)
{
    CCloud* plume = Plume();
    // Exactly one period has passed since 10. The comparison is strict, so nothing is emitted
    // until a later frame.
    Step(10.5f, 0.5f);
    EXPECT_EQ(0, plume->GetVoxelCount()) << "not strictly after one period";
    Step(10.51f, 0.01f);
    EXPECT_EQ(1, plume->GetVoxelCount());
    // The emission time moves on by a whole period to 10.5 and not to the frame's own time of
    // 10.51, so frame lengths do not add up to a drift. The next puff is therefore due after 11.0.
    EXPECT_FLOAT_EQ(10.5f, plume->GetLastEmission());
    Step(10.9f, 0.39f);
    EXPECT_EQ(1, plume->GetVoxelCount());
    Step(11.01f, 0.11f);
    EXPECT_EQ(2, plume->GetVoxelCount());
}

TEST_F(CloudTest, aLongFrameGivesOnePuffAndTheNextComesOnePeriodAfterTheMovedEmissionTime)
{
    CCloud* plume = Plume();
    // Four whole periods fit between 10 and 12.2. The emission time jumps over all of them to
    // 12.0, but only one puff is made, so a slow frame causes no burst. At 12.45 only 0.45 has
    // passed, at 12.55 the period is over.
    Step(12.2f, 2.2f);
    EXPECT_EQ(1, plume->GetVoxelCount());
    EXPECT_FLOAT_EQ(12.0f, plume->GetLastEmission());
    Step(12.45f, 0.25f);
    EXPECT_EQ(1, plume->GetVoxelCount());
    Step(12.55f, 0.1f);
    EXPECT_EQ(2, plume->GetVoxelCount());
}

TEST_F(CloudTest, withTheDialogsValuesAPuffFollowsItsCurvesAndFadesInOverItsFirstSecond)
{
    CCloud* plume = Plume();
    Step(10.51f, 0.51f);
    CCloudVoxel* puff = plume->GetFirstVoxel();
    ASSERT_NE(nullptr, puff);
    const VoxelDesc d;
    // Remembers the time of the last step, so the frame length handed to Step matches the advance
    // of the clock.
    float t0 = 10.51f;
    for (float age : {0.5f, 1.0f, 15.0f, 30.0f, 59.0f}) {
        SCOPED_TRACE(age);
        const float now = 10.51f + age;
        Step(now, now - t0);
        t0 = now;
        const float u = age / d.LifeSpan;
        float opacity = d.InitialOpacity + (d.FinalOpacity - d.InitialOpacity) * std::pow(u, d.OpacityWeight);
        // The fade-in over the first second.
        if (age < 1)
            opacity *= age;
        EXPECT_NEAR(opacity, puff->GetOpacity(), 1e-4f);
        // The size runs linearly from 2 to 20, which makes it 11 at half the life.
        EXPECT_NEAR(2 + 18 * u, puff->GetSize(), 1e-3f);
        // The square's corners lie one unit from its middle along each axis, so it is scaled by
        // half the size. The axis across the square keeps a scale of 1.
        EXPECT_NEAR(puff->GetSize() / 2, puff->GetScaleMatrix()->_11, 1e-4f);
        EXPECT_EQ(1.0f, puff->GetScaleMatrix()->_33);
    }
    Step(70.51f, 1.0f);
    // The old pointer is only compared and not followed, since the puff may already be deleted.
    for (CCloudVoxel* p : Puffs(plume))
        EXPECT_NE(puff, p) << "a puff leaves its plume's list when its life ends";
    // The class counter and the plume's list must agree, so no puff lives on outside the list.
    EXPECT_EQ(CCloudVoxel::GetCount(), plume->GetVoxelCount());
}

TEST_F(CloudTest, puffsDriftOnlyTowardPositiveAxesAndIgnoreTheWindsHeight)
{
    VoxelDesc desc;
    // The length of this vector is 5, which is the greatest random speed allowed below. With both
    // rise rates at 0, it is also all that can lift a puff.
    desc.RandomVelocity = D3DXVECTOR3(0, 3, 4);
    desc.WindVelocity = D3DXVECTOR3(0, 0, 100);
    desc.InitialRiseRate = desc.FinalRiseRate = 0;
    CCloud* plume = Plume(desc, 0.1f, {50, 50, 10});
    RunTo(10.0f, 20.0f, 0.1f);
    // Ten seconds at a period of 0.1 should give about 100 puffs. The check keeps the loops below
    // from passing on an empty list.
    ASSERT_GT(plume->GetVoxelCount(), 50);
    for (CCloudVoxel* p : Puffs(plume)) {
        const D3DXVECTOR3& v = p->GetRandomVelocity();
        EXPECT_GE(v.x, 0);
        EXPECT_GE(v.y, 0);
        EXPECT_GE(v.z, 0);
        EXPECT_LE(D3DXVec3Length(&v), 5.0f + 1e-4f);
    }
    // The wind's 100 upward would have put some puff far above 10 + 5 x 10.
    for (CCloudVoxel* p : Puffs(plume))
        EXPECT_LE(At(p).z, 10 + 5 * 10.0f + 0.1f);
    // The description the plume keeps is unchanged.
    EXPECT_EQ(D3DXVECTOR3(0, 3, 4), plume->GetDescription().RandomVelocity);
}

TEST_F(CloudTest, aPuffThatReachesTheGroundStaysOnItAsItDrifts)
{
    OpenTerrain(100, 100, [](int x, int) { return x < 60 ? 5.0f : 20.0f; });
    VoxelDesc desc;
    desc.RandomVelocity = D3DXVECTOR3(0, 0, 0);
    desc.InitialRiseRate = desc.FinalRiseRate = -3;
    desc.WindVelocity = D3DXVECTOR3(4, 0, 0);
    // The long period leaves a single puff to follow: it is emitted just after 110, and the next
    // is not due until after 210.
    CCloud* plume = Plume(desc, 100.0f, {50, 50, 8});
    Step(110.5f, 0.5f);
    CCloudVoxel* puff = plume->GetFirstVoxel();
    ASSERT_NE(nullptr, puff);
    // Sinking at 3 a second from 8, the puff meets the ground at 5 after one second and has half a
    // second left to rest there. The wind has carried it only to about x = 56, still before the
    // step.
    RunTo(110.5f, 112.0f, 0.1f);
    EXPECT_NEAR(5.0f, At(puff).z, 1e-3f) << "sank to the ground and stopped there";
    // At 4 a second the puff passes x = 60 after about 2.5 seconds of life, so by 116 it is well
    // onto the higher ground.
    RunTo(112.0f, 116.0f, 0.1f);
    EXPECT_GT(At(puff).x, 62.0f);
    EXPECT_NEAR(20.0f, At(puff).z, 1e-3f) << "climbs the step with the ground";
}

TEST_F(CloudTest, aZeroLifeSpanEndsAtTheFirstUpdateAndZeroWeightsGiveTheFinalValuesAtOnce)
{
    VoxelDesc brief;
    brief.LifeSpan = 0;
    CCloud* plume = Plume(brief);
    Step(10.6f, 0.6f);
    ASSERT_EQ(1, plume->GetVoxelCount());
    // The puff survives the frame that emits it and goes at its first own update, whatever the
    // length of that frame.
    Step(10.61f, 0.01f);
    EXPECT_EQ(0, plume->GetVoxelCount());

    VoxelDesc sudden;
    // Any share of life raised to the power 0 is 1, so the curves stand at their final values from
    // the start.
    sudden.OpacityWeight = sudden.RadiusWeight = 0;
    sudden.FinalOpacity = 0.5f;
    CCloud* other = Plume(sudden);
    Step(11.2f, 0.59f);
    ASSERT_EQ(1, other->GetVoxelCount());
    // The puff is now 1.3 seconds old. Earlier than one second, the fade-in would still scale its
    // opacity down.
    Step(12.5f, 1.3f);
    EXPECT_FLOAT_EQ(0.5f, other->GetFirstVoxel()->GetOpacity());
    EXPECT_FLOAT_EQ(20.0f, other->GetFirstVoxel()->GetSize());
}

TEST_F(CloudTest, aStaticCloudIsABallOfStillPuffsWithinItsRadius)
{
    const D3DXVECTOR3 centre(100, 100, 60);
    // This constructor takes a number of puffs and a radius where the plume's takes a period and a
    // description. It makes all its puffs at once.
    CCloud* cloud = new CCloud(&centre, 100, 30.0f);
    ASSERT_EQ(100, cloud->GetVoxelCount());
    std::vector<D3DXVECTOR3> before;
    for (CCloudVoxel* p : Puffs(cloud)) {
        D3DXVECTOR3 d = At(p) - centre;
        EXPECT_LE(D3DXVec3Length(&d), 30.0f + 1e-3f);
        // Each puff's size lies between half the ball's radius and the whole of it, here 15 to 30.
        EXPECT_GE(p->GetSize(), 15.0f);
        EXPECT_LE(p->GetSize(), 30.0f);
        EXPECT_GE(p->GetOpacity(), 0.1f - 1e-6f);
        EXPECT_LE(p->GetOpacity(), 0.3f + 1e-6f);
        before.push_back(At(p));
    }
    // Two seconds of updates must leave a static cloud as it was: the puffs neither move nor drop
    // out of the list.
    RunTo(10.0f, 12.0f, 0.5f);
    std::size_t i = 0;
    for (CCloudVoxel* p : Puffs(cloud))
        EXPECT_EQ(before[i++], At(p));
    EXPECT_EQ(100, cloud->GetVoxelCount());
}

TEST_F(CloudTest, deletingACloudTakesItsPuffsAndTheLastPuffReleasesTheSharedObjects)
{
    const D3DXVECTOR3 centre(0, 0, 50);
    CCloud* cloud = new CCloud(&centre, 5, 10.0f);
    EXPECT_NE(nullptr, CCloudVoxel::GetTexture());
    EXPECT_NE(nullptr, CCloudVoxel::GetVertexBuffer());
    delete cloud;
    EXPECT_EQ(0, CCloudVoxel::GetCount());
    // Searches the objects themselves as well as reading the class counter, so a puff that was
    // uncounted but not deleted would show.
    EXPECT_EQ(0, CountObjects<CCloudVoxel>());
    EXPECT_EQ(nullptr, CCloudVoxel::GetTexture());
    EXPECT_EQ(nullptr, CCloudVoxel::GetVertexBuffer());
}

class CloudFileTest : public CloudTest {
protected:
    XMLNODE Root() { return m_doc.GetRootElement(); }
    void SetUp() override
    {
        CloudTest::SetUp();
        m_doc.AddElement(nullptr, "Scene", nullptr);
    }
    // Deletes the live clouds first, so whatever exists afterwards was made from the document.
    void Reload()
    {
        CCloud::DeleteAll();
        // The walk ends at either a null node or INVALID_XMLNODE, as both can mark the end.
        for (XMLNODE e = m_doc.FindChild(Root(), "Plume"); e && e != INVALID_XMLNODE; e = m_doc.GetNextSibling(e))
            CCloud::LoadFromFile(&m_doc, e);
    }
    CXmlDocument m_doc;
};

TEST_F(CloudFileTest, aSavedStaticCloudAndPlumeReloadAsThePlumeAloneWithItsDescription)
{
    const D3DXVECTOR3 centre(10, 20, 30);
    // The static cloud is there to be left out: saving writes only the plume, so one cloud remains
    // after the reload.
    new CCloud(&centre, 10, 5.0f);
    VoxelDesc desc;
    desc.Flags = 1;
    desc.LifeSpan = 12.5f;
    desc.InitialRadius = 3;
    desc.WindVelocity = D3DXVECTOR3(-1, 2, 0.5f);
    Plume(desc, 0.75f, {40, 50, 6});
    CGameObject::SaveAll(&m_doc, Root());
    Reload();
    ASSERT_EQ(1, CCloud::GetCount());
    CCloud* plume = CCloud::GetFirst();
    EXPECT_EQ(CCloud::kPlume, plume->GetKind());
    EXPECT_FLOAT_EQ(0.75f, plume->GetPeriod());
    EXPECT_EQ(D3DXVECTOR3(40, 50, 6), At(plume));
    const VoxelDesc& d = plume->GetDescription();
    EXPECT_EQ(1, d.Flags);
    EXPECT_FLOAT_EQ(12.5f, d.LifeSpan);
    EXPECT_FLOAT_EQ(3.0f, d.InitialRadius);
    EXPECT_FLOAT_EQ(desc.OpacityWeight, d.OpacityWeight);
    EXPECT_EQ(D3DXVECTOR3(-1, 2, 0.5f), d.WindVelocity);
}

// The first plume has a child with an arbitrary name and is made. The second has no child and is
// skipped, which leaves a count of 1.
TEST_F(CloudFileTest, theFirstChildIsTheDescriptionWhateverItsNameAndAPlumeWithoutOneIsNotMade)
{
    XMLNODE named = m_doc.AddElement(Root(), "Plume", nullptr);
    m_doc.SetAttribute(named, "Coords", "1,2,3");
    m_doc.SetAttribute(named, "VoxelPeriod", "2");
    XMLNODE child = m_doc.AddElement(named, "Puffs", nullptr);
    m_doc.SetAttribute(child, "LifeSpan", "7");
    XMLNODE bare = m_doc.AddElement(Root(), "Plume", nullptr);
    m_doc.SetAttribute(bare, "Coords", "4,5,6");
    Reload();
    ASSERT_EQ(1, CCloud::GetCount());
    const VoxelDesc& d = CCloud::GetFirst()->GetDescription();
    EXPECT_FLOAT_EQ(7.0f, d.LifeSpan);
    EXPECT_FLOAT_EQ(0.0f, d.InitialOpacity) << "a missing attribute reads 0";
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), d.WindVelocity);
    m_doc.ReleaseNode(child);
    m_doc.ReleaseNode(named);
    m_doc.ReleaseNode(bare);
}

TEST_F(CloudFileTest, aPlumeWithoutAUsablePeriodGetsATenthOfASecondAndSaysSo)
{
    for (const char* period : {"", "0", "-3"}) {
        SCOPED_TRACE(period);
        CCloud::DeleteAll();
        m_doc.RemoveNode(m_doc.FindChild(Root(), "Plume"));
        XMLNODE e = m_doc.AddElement(Root(), "Plume", nullptr);
        // The attribute is added only for an entry with text, so that a missing attribute is
        // tested besides zero and negative ones.
        if (*period)
            m_doc.SetAttribute(e, "VoxelPeriod", period);
        // Releasing gives back the handle only. The element stays in the document, where the load
        // below finds it as the first child.
        m_doc.ReleaseNode(m_doc.AddElement(e, "VoxelDesc", nullptr));
        testsupport::StartEmptyLog();
        CCloud::LoadFromFile(&m_doc, e);
        m_doc.ReleaseNode(e);
        ASSERT_EQ(1, CCloud::GetCount());
        EXPECT_FLOAT_EQ(0.1f, CCloud::GetFirst()->GetPeriod());
        EXPECT_EQ(1u, testsupport::LogLines().size());
    }
    // And it does not stall the frame: one puff after a long one.
    CCloud* plume = CCloud::GetFirst();
    // At a period of 0.1, these 990 seconds hold about 9900 periods, yet only one puff appears.
    Step(1000.0f, 990.0f);
    EXPECT_EQ(1, plume->GetVoxelCount());
}

class CloudEditTest : public CloudTest {
protected:
    // Picking and the edit flags depend on the current camera's view mode, so these tests need a
    // camera before anything else.
    void SetUp() override
    {
        CloudTest::SetUp();
        m_camera = Camera();
    }
    CCamera* m_camera = nullptr;
};

TEST_F(CloudEditTest, onlyAPlumeInTheNormalViewIsPickedWithinTwoUnitsOfTheRay)
{
    CCloud* plume = Plume(VoxelDesc(), 0.5f, {0, 0, 0});
    const D3DXVECTOR3 centre(0, 0, 0);
    CCloud* cloud = new CCloud(&centre, 0, 5.0f);
    D3DXMATRIX frame;
    // The ray starts at the translation of this matrix, 50 units in front of the plume.
    D3DXMatrixTranslation(&frame, 0, -50, 0);
    const struct {
        D3DXVECTOR3 toward;
        bool hit;
    } rays[] = {{{0, 0, 0}, true}, {{1.9f, 0, 0}, true}, {{2.1f, 0, 0}, false}, {{0, 0, -1.5f}, true}};
    for (const auto& r : rays) {
        D3DXVECTOR3 dir = r.toward - D3DXVECTOR3(0, -50, 0);
        D3DXVec3Normalize(&dir, &dir);
        const float d = plume->Pick(&frame, &dir);
        // The result is the distance from the ray's start to the plume itself. For the ray toward
        // 1.9 the nearest point along the ray would be at about 49.96, which is outside the
        // tolerance.
        if (r.hit)
            EXPECT_NEAR(50.0f, d, 1e-3f);
        else
            EXPECT_EQ(FLT_MAX, d);
    }
    const D3DXVECTOR3 straight(0, 1, 0);
    // The ray goes straight through the static cloud's centre, so it is the kind of cloud and not
    // the distance that rules out a hit.
    EXPECT_EQ(FLT_MAX, cloud->Pick(&frame, &straight));
    EXPECT_EQ(3, plume->GetEditFlags());
    EXPECT_EQ(0, cloud->GetEditFlags());
    m_camera->SetViewMode(CCamera::kViewModeInfrared);
    EXPECT_EQ(FLT_MAX, plume->Pick(&frame, &straight));
    EXPECT_EQ(0, plume->GetEditFlags());
}

TEST_F(CloudEditTest, turningAPlumeTurnsItsWindAndKeepsItsSpeedAndHeight)
{
    VoxelDesc desc;
    desc.WindVelocity = D3DXVECTOR3(3, 4, 0.25f);
    CCloud* plume = Plume(desc);
    plume->RotateAndRaise(float(D3DX_PI / 2), 7.0f);
    const D3DXVECTOR3& w = plume->GetDescription().WindVelocity;
    // A quarter turn takes (3, 4) to (-4, 3), and the horizontal speed stays 5.
    EXPECT_NEAR(-4.0f, w.x, 1e-4f);
    EXPECT_NEAR(3.0f, w.y, 1e-4f);
    EXPECT_FLOAT_EQ(0.25f, w.z);
    EXPECT_FLOAT_EQ(0.0f, At(plume).z) << "the raise is ignored";
}

TEST_F(CloudEditTest, movingACloudKeepsItsHeightAboveTheGroundAndTakesItsPuffs)
{
    OpenTerrain(100, 100, [](int x, int) { return x < 50 ? 2.0f : 12.0f; });
    const D3DXVECTOR3 centre(20, 20, 32);
    CCloud* cloud = new CCloud(&centre, 4, 5.0f);
    const D3DXVECTOR3 puff = At(cloud->GetFirstVoxel());
    cloud->MoveTo(70, 30);
    // The cloud stood 30 above ground at 2, so over ground at 12 it comes to 42. Its puffs are
    // shifted by the same (50, 10, 10).
    EXPECT_EQ(D3DXVECTOR3(70, 30, 42), At(cloud));
    const D3DXVECTOR3 moved = At(cloud->GetFirstVoxel()) - puff;
    EXPECT_NEAR(50.0f, moved.x, 1e-4f);
    EXPECT_NEAR(10.0f, moved.y, 1e-4f);
    EXPECT_NEAR(10.0f, moved.z, 1e-4f);
}

TEST_F(CloudEditTest, theMapIconIsHitWithinEighteenPixelsOfWhereItWasLastDrawn)
{
    CCloud* plume = Plume(VoxelDesc(), 0.5f, {150, 250, 0});
    const int size[2] = {400, 400};
    // The view is given as the lowest x and y followed by the highest. The plume at (150, 250)
    // lies a quarter of the way along both ranges, which is pixel 100 of 400 on each axis.
    const int view[4] = {100, 200, 300, 400};
    plume->DrawMapIcon(nullptr, size, view);
    EXPECT_EQ(100, plume->GetMapIconPosition().x);
    EXPECT_EQ(100, plume->GetMapIconPosition().y);
    const struct {
        POINT at;
        bool hit;
    } cases[] = {{{100, 100}, true}, {{117, 100}, true}, {{118, 100}, false}, {{112, 112}, true}, {{113, 113}, false}};
    // The limit is a circle and 18 itself is outside. An offset of (12, 12) is about 16.97 away
    // and hits, while (13, 13) is about 18.38 away and misses.
    for (const auto& c : cases)
        EXPECT_EQ(c.hit, plume->HitTest(&c.at, nullptr)) << c.at.x << "," << c.at.y;
    char name[16];
    EXPECT_EQ(0, plume->GetName(name, sizeof name));
    EXPECT_STREQ("Plume", name);
}

TEST_F(CloudTest, puffsUseTheSensorViewsTechniquesAndBlackPuffsSubtract)
{
    CCamera* camera = Camera({50, 0, 10});
    VoxelDesc black;
    black.Flags = 1;
    CCloud* plume = Plume(black, 0.5f, {50, 50, 10});
    Step(10.6f, 0.6f);
    CCloudVoxel* puff = plume->GetFirstVoxel();
    ASSERT_NE(nullptr, puff);
    const struct {
        int viewMode;
        const char* effect;
        const char* technique;
    } cases[] = {{0, "", ""}, {2, "NightVision", "DefaultTransparency_2_0"}, {3, "NightVision", "ExplosionInfrared"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewMode);
        camera->SetViewMode(c.viewMode);
        const platform::gfx::RecordedDraw draw = DrawOnce(puff);
        EXPECT_EQ(c.effect, draw.effect);
        EXPECT_EQ(c.technique, draw.technique);
        EXPECT_EQ(D3DPT_TRIANGLEFAN, draw.type);
        EXPECT_EQ(1.0f, draw.material.Emissive.r) << "the black material";
        // The texture stage operation is checked only in the normal view, where no effect is in
        // use and the fixed-function stages do the blending.
        if (c.viewMode == 0) {
            EXPECT_EQ(DWORD(D3DTOP_SUBTRACT), draw.colorOp[0]);
        }
    }
    // Subtracting must not leak into later draws, so the stage has to be back at modulate once the
    // puff is drawn.
    DWORD op = 0;
    m_device->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    EXPECT_EQ(DWORD(D3DTOP_MODULATE), op);
}

} // namespace
