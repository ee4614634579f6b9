// Ground brush: where a mission load scatters it, what each brush looks
// like, how it turns toward the camera, and its device objects.
#include "VoxelFixture.h"

#include "environment/Brush.h"
#include "mission/MissionFixture.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <set>
#include <utility>

namespace {

using voxeltest::VoxelTest;

// A 201 x 201 terrain of one-unit cells: sea below 0 for x < 20, land at 10
// elsewhere; the course is a diamond round the middle.
class BrushTest : public VoxelTest {
protected:
    // The base fixture comes up first and the terrain is opened on top of it. The height function
    // ignores its row, so the shoreline is a straight line at column 20 and the scatter has a
    // strip of sea to reject.
    void SetUp() override
    {
        VoxelTest::SetUp();
        OpenTerrain(201, 201, [](int c, int) { return c < 20 ? -5.0f : 10.0f; });
    }
    // Brushes and the game mode are class-wide state, so both are put back here. Otherwise a test
    // that loaded a course in mode 0 would leave its mode to the next one.
    void TearDown() override
    {
        CBrush::DeleteAll();
        CGameObject::SetGameMode(1);
        VoxelTest::TearDown();
    }

    // The mode is set before the mission is constructed, because the constructor itself decides by
    // it whether to scatter brushes.
    CMission* LoadCourse(int nGameMode)
    {
        CGameObject::SetGameMode(nGameMode);
        const std::string path = m_folder.File("course.mis");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the mission reads it.
        std::ofstream(path) << missiontest::MissionText(0, 0, {{100, 40}, {160, 100}, {100, 160}, {40, 100}});
        return new CMission(path.c_str());
    }

    // Walks the list from the newest brush to the oldest. Equal positions collapse in the set, so
    // its size matches the brush count only when no two brushes share a spot.
    static std::set<std::pair<float, float>> Feet()
    {
        std::set<std::pair<float, float>> feet;
        for (CBrush* b = CBrush::GetNewest(); b; b = b->GetOlder())
            feet.insert({b->GetCentre().x, b->GetCentre().y});
        return feet;
    }

    // Uses the same height to width ratio of 1.3 that the scatter test checks. The caller need not
    // delete the brush, since TearDown deletes those that are left.
    static CBrush* Plant(float x, float y, float w)
    {
        const D3DXVECTOR2 at(x, y), size(w, 1.3f * w);
        return new CBrush(&at, &size);
    }
};

TEST_F(BrushTest, aModeZeroMissionLoadScattersTwoThousandPlantsOnLandAwayFromTheRoute)
{
    CMission* course = LoadCourse(0);
    ASSERT_EQ(course, CMission::GetCurrentMission());
    EXPECT_EQ(2000, CBrush::GetCount());
    std::set<int> kinds;
    int n = 0;
    // Counting along the links as well as asking GetCount shows that the list and the counter
    // agree.
    for (CBrush* b = CBrush::GetNewest(); b; b = b->GetOlder(), ++n) {
        const D3DXVECTOR3& c = b->GetCentre();
        const float ground = CTerrain::GetElevation(c.x, c.y);
        EXPECT_GT(ground, 0.0f) << c.x << "," << c.y;
        float along = 0, crossTrack = 0;
        course->ProjectOntoRoute(c.x, c.y, &along, &crossTrack);
        EXPECT_GT(crossTrack, 30.0f) << c.x << "," << c.y;
        // The scaling holds width and height, and the rest follows from them. On ground at 10, a
        // width of 2 gives a height of 2.6, a centre at 10 + 1.3 = 11.3 and a radius of hypot(2,
        // 2.6) / 2, about 1.64.
        const float w = b->GetScaling()._11, h = b->GetScaling()._22;
        EXPECT_GE(w, 0.5f);
        EXPECT_LT(w, 2.5f);
        EXPECT_FLOAT_EQ(1.3f * w, h);
        EXPECT_FLOAT_EQ(ground + h / 2, c.z);
        EXPECT_FLOAT_EQ(std::hypot(w, h) / 2, b->GetRadius());
        kinds.insert(b->GetTextureIndex());
    }
    EXPECT_EQ(2000, n);
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}), kinds);
    for (const std::string& line : testsupport::LogLines())
        EXPECT_EQ(std::string::npos, line.find("brushes")) << "all placed: nothing to report";

    const auto first = Feet();
    // The random sequence has to run on between loads. If each load started it afresh from the
    // same seed, the feet would repeat and the count of kept ones would not be 0.
    LoadCourse(0);
    EXPECT_EQ(2000, CBrush::GetCount());
    const auto second = Feet();
    EXPECT_EQ(2000u, second.size());
    int kept = 0;
    for (const auto& foot : second)
        kept += first.count(foot) ? 1 : 0;
    EXPECT_EQ(0, kept) << "a second load replaces every brush";
}

TEST_F(BrushTest, loadingAMissionInTheOtherGameModesNeitherAddsNorRemovesBrushes)
{
    // Starting with five brushes rather than none lets the test notice a removal as well as an
    // addition.
    CBrush::ScatterRandom(5);
    ASSERT_EQ(5, CBrush::GetCount());
    for (int mode = 1; mode <= 4; ++mode) {
        LoadCourse(mode);
        EXPECT_EQ(5, CBrush::GetCount()) << "mode " << mode;
    }
}

TEST_F(BrushTest, withoutAMissionEveryLandPointQualifiesEvenWhereTheRouteWouldRun)
{
    ASSERT_EQ(nullptr, CMission::GetCurrentMission());
    CBrush::ScatterRandom(400);
    EXPECT_EQ(400, CBrush::GetCount());
    // The disc of radius 90 covers roughly 69 percent of the land, so an even scatter would put
    // about 275 of the 400 brushes in it. The bound of 100 leaves ample room for chance.
    int nearMiddle = 0;
    for (CBrush* b = CBrush::GetNewest(); b; b = b->GetOlder())
        nearMiddle += std::hypot(b->GetCentre().x - 100, b->GetCentre().y - 100) < 90 ? 1 : 0;
    EXPECT_GT(nearMiddle, 100);
}

TEST_F(BrushTest, aScatterWithNoRoomGivesUpKeepsWhatItPlacedAndLogsTheShortfall)
{
    struct Case {
        const char* what;
        float landHeight;
        bool course;
        int count;
    };
    // Ground at exactly 0 does not count as land. In the second case the route is a square from 15
    // to 35 on a terrain of 50, so even a corner such as (0, 0) is only about 21 from it, short of
    // the 30 a brush needs.
    const Case cases[] = {
        {"no land above 0", 0.0f, false, 10},
        {"all land near the route", 10.0f, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenTerrain(50, 50, [&c](int, int) { return c.landHeight; });
        if (c.course) {
            const std::string path = m_folder.File("small.mis");
            std::ofstream(path) << missiontest::MissionText(0, 0, {{15, 15}, {35, 15}, {35, 35}, {15, 35}});
            new CMission(path.c_str());
        }
        // The log is emptied after the mission load, so the single line expected below can only
        // come from the scatter.
        testsupport::StartEmptyLog();
        CBrush::ScatterRandom(c.count);
        EXPECT_EQ(0, CBrush::GetCount());
        ASSERT_EQ(1u, testsupport::LogLines().size());
        EXPECT_NE(std::string::npos, testsupport::LogLines()[0].find("10 of 10"));
        CGameObject::DeleteAll();
    }
}

TEST_F(BrushTest, aBrushIsQueuedWhenInViewButNothingIsDrawnInViewModeOne)
{
    CCamera* camera = Camera({100, 50, 12});
    Plant(100, 80, 2.0f);
    m_device.Recorder().ClearRecords();
    CGameObject::RenderAll(m_device.Get());
    // Only triangle fans are counted, because the brush quad is drawn as one and other objects may
    // add draws of other types.
    int fans = 0;
    for (const auto& d : m_device.Recorder().Draws())
        fans += d.type == D3DPT_TRIANGLEFAN ? 1 : 0;
    EXPECT_EQ(1, fans);

    camera->SetViewMode(CCamera::kViewModeLowResolution);
    m_device.Recorder().ClearRecords();
    CGameObject::RenderAll(m_device.Get());
    for (const auto& d : m_device.Recorder().Draws())
        EXPECT_NE(D3DPT_TRIANGLEFAN, d.type);
}

TEST_F(BrushTest, theQuadTurnsAboutTheVerticalTowardTheCameraAndPutsTheStatesBack)
{
    CCamera* camera = Camera({100, 50, 12});
    CBrush* brush = Plant(100, 80, 2.0f);
    platform::gfx::RecordedDraw d = DrawOnce(brush);
    EXPECT_EQ(D3DPT_TRIANGLEFAN, d.type);
    EXPECT_EQ(2u, d.primitiveCount);
    EXPECT_EQ(DWORD(TRUE), d.renderState[D3DRS_ALPHABLENDENABLE]);
    EXPECT_EQ(DWORD(TRUE), d.renderState[D3DRS_ALPHATESTENABLE]);
    EXPECT_EQ(DWORD(FALSE), d.renderState[D3DRS_ZWRITEENABLE]);
    EXPECT_EQ(DWORD(D3DCULL_NONE), d.renderState[D3DRS_CULLMODE]);
    EXPECT_FLOAT_EQ(0.6f, d.material.Ambient.r);
    EXPECT_FLOAT_EQ(0.0f, d.material.Diffuse.g);
    EXPECT_NE(nullptr, d.textures[0]);
    // The recorded draw holds the states as they were during the call, so what is left afterwards
    // must be read from the device itself.
    DWORD value = 0;
    m_device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(DWORD(FALSE), value);
    m_device->GetRenderState(D3DRS_ZWRITEENABLE, &value);
    EXPECT_EQ(DWORD(TRUE), value);
    m_device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(DWORD(D3DCULL_CCW), value);

    // World = scaling x turn, foot at (100, 80, 10): facing back along -y.
    EXPECT_NEAR(-2.0f, d.world._11, 1e-5f);
    // The quad's own y axis becomes the world's vertical, so the height 1.3 x 2 = 2.6 appears in
    // the third column of the second row.
    EXPECT_NEAR(2.6f, d.world._23, 1e-5f);
    EXPECT_NEAR(-1.0f, d.world._32, 1e-5f);
    // The translation is the foot on the ground at 10, not the brush's centre at 11.3.
    EXPECT_NEAR(10.0f, d.world._43, 1e-5f);

    struct Look {
        const char* what;
        float heading; // about the vertical, from +y toward -x
        float pitch;   // nose down
        D3DXVECTOR3 back;
    };
    const float s = std::sqrt(0.5f);
    // The order matters. Looking straight down leaves no horizontal direction to turn by, so the
    // third entry expects the turn that the second one left behind. In the second, the pitch only
    // shortens the horizontal part, which normalises to the same eighth turn.
    const Look looks[] = {
        {"panned a quarter turn", 1.5707963f, 0.0f, {1, 0, 0}},
        {"panned an eighth and pitched down", 0.7853982f, 0.6f, {s, -s, 0}},
        {"straight down keeps the last turn", 0.0f, 1.5707963f, {s, -s, 0}},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.what);
        // Ahead = (-sin h cos p, cos h cos p, -sin p).
        const D3DXVECTOR3 ahead(-std::sin(look.heading) * std::cos(look.pitch),
                                std::cos(look.heading) * std::cos(look.pitch), -std::sin(look.pitch));
        D3DXMATRIX& w = *camera->GetWorldMatrix();
        // Only the row with the viewing direction is replaced. The camera's other axes and its
        // position stay put, so the brush's turn must come from this row alone.
        w._31 = ahead.x, w._32 = ahead.y, w._33 = ahead.z;
        d = DrawOnce(brush);
        EXPECT_NEAR(look.back.x, d.world._31, 1e-5f);
        EXPECT_NEAR(look.back.y, d.world._32, 1e-5f);
        EXPECT_NEAR(0.0f, d.world._33, 1e-6f) << "never tilted";
        EXPECT_NEAR(0.0f, d.world._21, 1e-6f);
        EXPECT_NEAR(2.6f, d.world._23, 1e-5f) << "always upright";
    }
}

TEST_F(BrushTest, theSharedObjectsLiveWithTheBrushesAndALockFailureIsReported)
{
    CBrush* first = Plant(100, 80, 1.0f);
    CBrush* second = Plant(110, 80, 1.0f);
    auto restored = [] {
        bool all = CBrush::GetVertexBuffer() != nullptr;
        for (int i = 0; i < 8; ++i)
            all = all && CBrush::GetTexture(i);
        return all;
    };
    EXPECT_TRUE(restored()) << "made with the first brush";
    delete second;
    EXPECT_TRUE(restored()) << "one brush left: they stay";
    // Called on one brush, this drops the buffer and textures that all brushes share.
    first->InvalidateDeviceObjects();
    EXPECT_EQ(nullptr, CBrush::GetVertexBuffer());
    EXPECT_EQ(nullptr, CBrush::GetTexture(0));
    EXPECT_EQ(S_OK, first->RestoreDeviceObjects(m_device.Get()));
    EXPECT_TRUE(restored());
    delete first;
    EXPECT_EQ(nullptr, CBrush::GetVertexBuffer()) << "the last brush takes them along";
    EXPECT_EQ(nullptr, CBrush::GetTexture(7));

    // Every lock fails: the textures come out blank, the quad not at all.
    platform::gfx::DeviceTestHooks::Get().failingLocks = 1000;
    // The constructor restores the shared objects, so the locks fail inside it. The brush itself
    // still exists afterwards and can be asked to restore again.
    first = Plant(100, 80, 1.0f);
    platform::gfx::DeviceTestHooks::Get().failingLocks = 0;
    EXPECT_EQ(nullptr, CBrush::GetVertexBuffer());
    // Although every lock fails, there is just one message, for the vertex buffer. Failed texture
    // locks raise none.
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("m_pVB->Lock() in CBrush::RestoreDeviceObjects()", platform::MessageBoxService::History()[0].caption);
    EXPECT_EQ(S_OK, first->RestoreDeviceObjects(m_device.Get())) << "the next restore tries again";
    EXPECT_TRUE(restored());
}

} // namespace
