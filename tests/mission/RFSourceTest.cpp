/*
 * Checks the jamming sources of a scene: placing and removing them, which positions they jam, how
 * they are named, saved and read back, and the shapes by which they are drawn and picked. Tests
 * create sources with new and then ask static functions such as GetCount, GetFirst and
 * IsComJammed, so the class's own list of sources is the state they share. The fixture empties
 * that list after each test, which lets a test expect a count of exactly one.
 */
#include "MissionFixture.h"

#include "app/shell/SceneFile.h"
#include "mission/RFSource.h"
#include "scene/markers/Ellipsoid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace missiontest;

// Elevation of the flat terrain these tests start on. The hilly ribbon test asks
// CTerrain::GetElevation instead.
constexpr float kSourceGround = 10.0f;

D3DXMATRIX At(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

class RFSourceTest : public MissionTest {
protected:
    // Most tests never delete the sources they create. One left behind would raise the next test's
    // count and could jam its aircraft.
    void TearDown() override
    {
        CRFSource::DeleteAll();
        MissionTest::TearDown();
    }

    std::string WriteScene(const std::string& elements)
    {
        return WriteText("scene.mob",
                         "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Scene>\n" + elements + "</Scene>\n");
    }
};

TEST_F(RFSourceTest, aSourceStandsOnTheGroundWithItsSphereMarker)
{
    auto* s = new CRFSource(50, 60, 20, CRFSource::kComJammer);
    EXPECT_EQ(kSourceGround, s->GetWorldMatrix()->_43);
    ASSERT_NE(nullptr, s->GetSphereMarker());
    D3DXVECTOR3 radii;
    s->GetSphereMarker()->GetRadii(&radii);
    EXPECT_EQ(D3DXVECTOR3(20, 20, 20), radii);
    EXPECT_EQ(1, CRFSource::GetCount());
    delete s;
    EXPECT_EQ(0, CRFSource::GetCount());
}

// The two bools are the expected answers for an aircraft at the given position.
struct JamCase {
    const char* name;
    int modes;
    D3DXVECTOR3 aircraft;
    bool com, gps;
};

class JamTest : public RFSourceTest, public testing::WithParamInterface<JamCase> {};

// The distance is three-dimensional and the radius itself still counts as inside. (103, 104, 10)
// lies sqrt(9 + 16) = 5 units away and is jammed, while y = 104.01 gives about 5.008 and is not.
// Height counts as much as ground distance: 3 across and 4 up is again 5, but 5.5 straight up is
// out of reach.
TEST_P(JamTest, jamsWithinItsRadiusInThreeDimensionsByItsModes)
{
    const JamCase& c = GetParam();
    // At (100, 100, 10), radius 5.
    new CRFSource(100, 100, 5, c.modes);
    const D3DXMATRIX m = At(c.aircraft.x, c.aircraft.y, c.aircraft.z);
    EXPECT_EQ(c.com, CRFSource::IsComJammed(&m));
    EXPECT_EQ(c.gps, CRFSource::IsGpsJammed(&m));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JamTest,
    testing::Values(JamCase{"exactlyAtTheRadius", CRFSource::kComJammer, {103, 104, kSourceGround}, true, false},
                    JamCase{"aLittleFarther", CRFSource::kComJammer, {103, 104.01f, kSourceGround}, false, false},
                    JamCase{"diagonallyInThreeDimensions", CRFSource::kComJammer, {103, 100, kSourceGround + 4}, true, false},
                    JamCase{"highAboveASmallRadius", CRFSource::kComJammer, {100, 100, kSourceGround + 5.5f}, false, false},
                    JamCase{"gpsOnly", CRFSource::kGpsJammer, {100, 100, kSourceGround}, false, true},
                    JamCase{"both", CRFSource::kComJammer | CRFSource::kGpsJammer, {101, 100, kSourceGround}, true, true},
                    JamCase{"neither", CRFSource::kGpsSpoofer | CRFSource::kShowFootprint, {100, 100, kSourceGround},
                            false, false}),
    [](const testing::TestParamInfo<JamCase>& info) { return info.param.name; });

// Only the two jamming bits shape the name: other flags add nothing, two jammers give two lines,
// and none gives the general name.
TEST_F(RFSourceTest, theNameFollowsTheJammingBits)
{
    const struct {
        int modes;
        const char* name;
    } cases[] = {{0, "RF Source"},
                 {CRFSource::kComJammer, "COM Jammer"},
                 {CRFSource::kGpsJammer | CRFSource::kShowFootprint, "GPS Jammer"},
                 {CRFSource::kComJammer | CRFSource::kGpsJammer, "COM Jammer\nGPS Jammer"}};
    for (const auto& c : cases) {
        CRFSource s(0, 0, 1, c.modes);
        char name[64];
        ASSERT_EQ(0, s.GetName(name, sizeof name));
        EXPECT_STREQ(c.name, name);
        // Four bytes hold none of the names, so GetName returns the size needed with the
        // terminator, 11 for "COM Jammer", instead of the 0 that means success.
        char small[4];
        EXPECT_EQ(int(std::strlen(c.name)) + 1, s.GetName(small, sizeof small)) << "the size it needs";
    }
}

// The values have exact binary fractions, so they can be compared as text and as floats without a
// tolerance. The three flags together make the 14 in the file.
TEST_F(RFSourceTest, aSourceComesBackFromASavedScene)
{
    new CRFSource(123.5f, 77.25f, 42.5f, CRFSource::kGpsJammer | CRFSource::kGpsSpoofer | CRFSource::kShowFootprint);
    const std::string path = m_folder.File("saved.mob");
    ASSERT_TRUE(CSceneFile::Save(path.c_str()));
    const std::string text = ReadFileBytes(path);
    EXPECT_NE(std::string::npos, text.find("<RFSource XCoord=\"123.5\" YCoord=\"77.25\" Radius=\"42.5\" ModeFlags=\"14\"/>"))
        << text;
    // The source created above is still alive here, so the count of one below also shows that
    // loading replaces the scene's sources instead of adding to them.
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
    ASSERT_EQ(1, CRFSource::GetCount());
    CRFSource* s = CRFSource::GetFirst();
    EXPECT_EQ(123.5f, s->GetWorldMatrix()->_41);
    EXPECT_EQ(77.25f, s->GetWorldMatrix()->_42);
    EXPECT_EQ(kSourceGround, s->GetWorldMatrix()->_43) << "the height comes from the ground";
    EXPECT_EQ(42.5f, s->GetRadius());
    EXPECT_EQ(14, s->GetModeFlags());
}

// Missing or unreadable numbers become 0, and so does a negative or NaN radius, while huge values
// are clamped. The mode flags are kept even when the other attributes are bad.
TEST_F(RFSourceTest, malformedElementsReadAsSoundSources)
{
    const struct {
        const char* element;
        float x, radius;
        int modes;
    } cases[] = {{"<RFSource/>", 0, 0, 0},
                 {"<RFSource XCoord=\"abc\" Radius=\"-40\" ModeFlags=\"1\"/>", 0, 0, 1},
                 {"<RFSource XCoord=\"7\" Radius=\"nan\"/>", 7, 0, 0},
                 // Beyond any terrain: held to the farthest a file may place anything.
                 {"<RFSource XCoord=\"1e30\" Radius=\"1e30\" ModeFlags=\"3\"/>", kFileNumberReach, kFileNumberReach, 3}};
    for (const auto& c : cases) {
        ASSERT_TRUE(CSceneFile::Load(WriteScene(std::string(c.element) + "\n").c_str(), nullptr)) << c.element;
        ASSERT_EQ(1, CRFSource::GetCount()) << c.element;
        CRFSource* s = CRFSource::GetFirst();
        EXPECT_EQ(c.x, s->GetWorldMatrix()->_41) << c.element;
        EXPECT_EQ(c.radius, s->GetRadius()) << c.element;
        EXPECT_EQ(c.modes, s->GetModeFlags()) << c.element;
        // The answer is not checked; the query just has to cope with a zero or enormous radius.
        const D3DXMATRIX m = At(0, 0, kSourceGround);
        CRFSource::IsComJammed(&m);
    }
}

TEST_F(RFSourceTest, theRibbonHasBoundedSegmentsForAnyRadius)
{
    const struct {
        float radius;
        int segments;
    } cases[] = {{0, 0}, {0.15f, 0}, {0.16f, 1}, {1, 6}, {40, 251}, {1e30f, CRFSource::kMaxFootprintSegments},
                 {-5, 0}, {NAN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.segments, CRFSource::FootprintSegments(c.radius)) << c.radius;
}

TEST_F(RFSourceTest, theRibbonFollowsWhereTheSphereMeetsHillyGround)
{
    OpenTerrain("hills");
    for (float radius : {8.0f, 30.0f}) {
        CRFSource s(150, 170, radius, CRFSource::kComJammer | CRFSource::kShowFootprint);
        const int n = CRFSource::FootprintSegments(radius);
        // n segments need n + 1 pairs of vertices, because the last pair repeats the first to
        // close the ring.
        std::vector<D3DXVECTOR3> ribbon(2 * n + 2);
        s.BuildFootprint(ribbon.data(), n);
        const D3DXVECTOR3 c(s.GetWorldMatrix()->_41, s.GetWorldMatrix()->_42, s.GetWorldMatrix()->_43);
        float worstOffGround = 0, worstOffSphere = 0;
        for (int i = 0; i <= n; ++i) {
            // Even entries lie on the ground and odd ones a unit above them. Both are relative to
            // the source's position, so c is added before asking the terrain for its height.
            const D3DXVECTOR3 ground = ribbon[2 * i];
            EXPECT_EQ(ground + D3DXVECTOR3(0, 0, 1), ribbon[2 * i + 1]);
            // The ribbon is built for a radius 0.1 larger than the sphere's. The ground must match
            // closely, but the distance from the centre may be off by up to half a unit.
            worstOffSphere = std::max(worstOffSphere, std::fabs(D3DXVec3Length(&ground) - (radius + 0.1f)));
            worstOffGround = std::max(
                worstOffGround, std::fabs(ground.z + c.z - CTerrain::GetElevation(ground.x + c.x, ground.y + c.y)));
        }
        EXPECT_LT(worstOffSphere, 0.5f) << radius;
        EXPECT_LT(worstOffGround, 1e-3f) << radius;
        EXPECT_EQ(ribbon[0], ribbon[2 * n]) << "closed";
    }
}

// Vertices 0 to 2 are the base corners, 3 to 5 lie at half height above them in number, and 6 is
// the tip at height 3.
TEST_F(RFSourceTest, theMastIsNineLinesFromTheBaseCornersUpward)
{
    D3DXVECTOR3 v[CRFSource::kMastVertices];
    WORD index[CRFSource::kMastIndices];
    CRFSource::FillMast(v, index);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 3), v[6]);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(0.5f, std::hypot(v[k].x, v[k].y), 1e-6f);
        EXPECT_EQ(1.5f, v[k + 3].z);
    }
    // Each pair of indices is one line. Base corner k may join the tip or a middle vertex other
    // than k + 3.
    for (int line = 0; line < 9; ++line) {
        EXPECT_LT(index[2 * line], 3) << "from a base corner";
        EXPECT_GE(index[2 * line + 1], 3) << "to the top";
        EXPECT_NE(index[2 * line] + 3, index[2 * line + 1]) << "never straight up";
    }
}

TEST_F(RFSourceTest, rightDraggingChangesTheRadiusWithinItsLimitsAndMovingFollowsTheGround)
{
    auto* s = new CRFSource(50, 50, 40, CRFSource::kComJammer);
    s->RotateAndRaise(1.0f, 2.0f);
    EXPECT_EQ(46.0f, s->GetRadius());
    s->RotateAndRaise(0, 0);
    EXPECT_EQ(46.0f, s->GetRadius()) << "no rise, no change";
    // Extreme drags stop at the limits of 2000 m and 100 m, which are 200 and 10 grid units.
    s->RotateAndRaise(0, 1e6f);
    EXPECT_EQ(CTerrain::MetersToGrid(2000), s->GetRadius());
    s->RotateAndRaise(0, -1e6f);
    EXPECT_EQ(CTerrain::MetersToGrid(100), s->GetRadius());
    D3DXVECTOR3 radii;
    s->GetSphereMarker()->GetRadii(&radii);
    EXPECT_EQ(s->GetRadius(), radii.x);
    s->MoveTo(80, 90);
    EXPECT_EQ(D3DXVECTOR3(80, 90, kSourceGround), D3DXVECTOR3(s->GetWorldMatrix()->_41, s->GetWorldMatrix()->_42,
                                                       s->GetWorldMatrix()->_43));
    EXPECT_EQ(80.0f, s->GetSphereMarker()->GetWorldMatrix()->_41) << "the marker goes along";
}

TEST_F(RFSourceTest, aRayPicksTheMastWithinItsTolerance)
{
    auto* s = new CRFSource(50, 50, 40, CRFSource::kComJammer);
    const D3DXVECTOR3 down(0, 0, -1);
    D3DXMATRIX ray = At(51.7f, 50, 30);
    // The mast stands at (50, 50, 10), so the ray starts 1.7 units beside it and 20 above its
    // foot. The distance returned is that from the ray's origin to the foot, not the length along
    // the ray. An offset of 2 units already misses.
    EXPECT_FLOAT_EQ(std::sqrt(1.7f * 1.7f + 400), s->Pick(&ray, &down));
    ray = At(52, 50, 30);
    EXPECT_EQ(FLT_MAX, s->Pick(&ray, &down));
}

} // namespace
