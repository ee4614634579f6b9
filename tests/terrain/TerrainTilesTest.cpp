// Terrain tiles: the shared index lists, the vertices a tile builds from its
// block, the pool and the mesh cache, levels of detail, fade-in and the
// device-object lifecycle.
#include "TerrainFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using terraintest::TerrainFixture;

// A block of 100 cells needs 101 vertices a side, since both borders count. Vertices are numbered
// row by row, so index % kSide is the column and index / kSide the row, and the largest index,
// 10200, fits a WORD.
constexpr int kSide = CTerrain::kBlockSize + 1;

struct LevelCase {
    int level;
    int indices;
};

// The counts follow from a ring one cell wide around a 98 x 98 interior drawn in steps of 1, 2, 4
// and 8 cells. At level 1 the interior has 49 x 49 quads, or 14406 indices. The ring joins 400
// outer edges to 196 inner ones with 596 triangles, or 1788 indices, which makes 16194.
class IndexListTest : public testing::TestWithParam<LevelCase> {};

// Each level draws the border ring cell by cell and fans it into the
// coarser interior; every border vertex is used, so a neighbour at any
// level shares all of them.
TEST_P(IndexListTest, keepsEveryBorderVertexAndItsCount)
{
    std::vector<WORD> indices;
    CTerrain::BuildLevelIndices(GetParam().level, kSide, kSide, &indices);
    EXPECT_EQ(std::size_t(GetParam().indices), indices.size());
    std::vector<bool> used(kSide * kSide, false);
    for (WORD index : indices) {
        // This has to stop the test, because the next line would otherwise write past the end of
        // the flags.
        ASSERT_LT(index, kSide * kSide);
        used[index] = true;
    }
    for (int i = 0; i < kSide; ++i) {
        EXPECT_TRUE(used[i]) << "top " << i;
        EXPECT_TRUE(used[i + (kSide - 1) * kSide]) << "bottom " << i;
        EXPECT_TRUE(used[i * kSide]) << "left " << i;
        EXPECT_TRUE(used[kSide - 1 + i * kSide]) << "right " << i;
    }
    // Every triangle turns the same way, seen from above.
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const int x0 = indices[t] % kSide, y0 = indices[t] / kSide;
        const int x1 = indices[t + 1] % kSide, y1 = indices[t + 1] / kSide;
        const int x2 = indices[t + 2] % kSide, y2 = indices[t + 2] / kSide;
        // The cross product of two edges is twice the signed area, so a positive value fixes the
        // turning direction and also rules out triangles squashed to a line.
        ASSERT_GT((x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0), 0) << "triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, IndexListTest,
                         testing::Values(LevelCase{0, 60000}, LevelCase{1, 16194}, LevelCase{2, 5250},
                                         LevelCase{3, 2370}));

TEST(IndexListColumns, levelThreeVisitsEveryEighthColumnAndEndsOnTheBorder)
{
    std::vector<WORD> indices;
    CTerrain::BuildLevelIndices(3, kSide, kSide, &indices);
    std::set<int> columns;
    // Row 1 is the first row of the interior, so its columns show the coarse step: 1, 9, 17 and so
    // on to 97, then 99. Columns 0 and 100 come from the ring on either side.
    for (WORD index : indices)
        if (index / kSide == 1)
            columns.insert(index % kSide);
    std::set<int> expected = {0, 1};
    for (int c = 9; c <= 97; c += 8)
        expected.insert(c);
    expected.insert({99, 100}); // the interior quad from 97 is two cells wide
    EXPECT_EQ(expected, columns);
}

using TerrainTilesTest = TerrainFixture;

std::vector<TERRAINVERTEX> Vertices(CTerrain* tile)
{
    // The vector starts zeroed, so bytes that the tile leaves unwritten compare equal when whole
    // vertices are checked with memcmp.
    std::vector<TERRAINVERTEX> vertices(kSide * kSide);
    tile->FillVertexBuffer(vertices.data());
    return vertices;
}

TEST_F(TerrainTilesTest, neighbouringBlocksShareTheirBorderVerticesAndNormals)
{
    // The waves differ along columns and rows, so a border shifted by one sample, or a normal
    // taken from one block's samples alone, would show up as a mismatch.
    Open(semgen::MakeGrid(301, 301, 2.0f, [](int c, int r) {
        return 100.0f + 30.0f * std::sin(c * 0.31f) * std::cos(r * 0.17f) + 7.0f * std::sin(r * 0.9f);
    }));
    CTerrain* left = CTerrain::GetFirstTile();
    CTerrain* right = left->GetNextTile();
    // Both rectangles include column 101: it is the last vertex column of the left block and the
    // first of the right one.
    const RECT leftBlock = {1, 101, 101, 201}, rightBlock = {101, 101, 201, 201};
    ASSERT_TRUE(left->AssignBlock(&leftBlock));
    ASSERT_TRUE(right->AssignBlock(&rightBlock));
    const std::vector<TERRAINVERTEX> a = Vertices(left), b = Vertices(right);
    const D3DXMATRIX& ma = *left->GetWorldMatrix();
    const D3DXMATRIX& mb = *right->GetWorldMatrix();
    for (int k = 0; k < kSide; ++k) {
        const TERRAINVERTEX& va = a[k * kSide + kSide - 1];
        const TERRAINVERTEX& vb = b[k * kSide];
        // Vertex x and y are relative to the tile, so the matrix translation has to be added
        // before two tiles can be compared. Heights are compared as they stand.
        EXPECT_FLOAT_EQ(va.p.x + ma._41, vb.p.x + mb._41);
        EXPECT_FLOAT_EQ(va.p.y + ma._42, vb.p.y + mb._42);
        EXPECT_FLOAT_EQ(va.p.z, vb.p.z);
        EXPECT_NEAR(va.n.x, vb.n.x, 1e-5f) << k;
        EXPECT_NEAR(va.n.y, vb.n.y, 1e-5f) << k;
        EXPECT_NEAR(va.n.z, vb.n.z, 1e-5f) << k;
        // The vertex of sample column c lies where the height query puts it.
        EXPECT_NEAR(va.p.z, CTerrain::GetElevation(va.p.x + ma._41, va.p.y + ma._42), 1e-3f) << k;
    }
}

TEST_F(TerrainTilesTest, groundBelowSeaLevelAndBeyondTheGridIsDrawnAtZero)
{
    // The grid has samples 0 to 150, with a single negative one at column 20, row 20.
    Open(semgen::MakeGrid(151, 151, 1.0f, [](int c, int r) { return c == 20 && r == 20 ? -30.0f : 400.0f; }));
    CTerrain* tile = CTerrain::GetFirstTile();
    // The block starts at column 101, so vertex column 20 is sample 121, inside the grid, while
    // vertex column 60 would be sample 161, outside it.
    const RECT last = {101, 1, 201, 101};
    ASSERT_TRUE(tile->AssignBlock(&last));
    std::vector<TERRAINVERTEX> v = Vertices(tile);
    // Columns 151 and on lie beyond the grid (vertex column 50 and on).
    EXPECT_FLOAT_EQ(0.0f, v[10 * kSide + 60].p.z);
    EXPECT_FLOAT_EQ(0.05f, v[10 * kSide + 60].tu);
    EXPECT_FLOAT_EQ(400.0f, v[10 * kSide + 20].p.z);
    // 400 m of a 1000 m normaliser: 400 x 0.85 / 1000 + 0.15.
    EXPECT_NEAR(0.49f, v[10 * kSide + 20].tu, 1e-6f);

    const RECT first = {1, 1, 101, 101};
    ASSERT_TRUE(tile->AssignBlock(&first));
    v = Vertices(tile);
    // Vertex 19 of a block that starts at 1 is sample 20, the negative one. Its texture coordinate
    // is the 0.05 of water, not the 0.15 at which the land formula starts.
    EXPECT_FLOAT_EQ(0.0f, v[19 * kSide + 19].p.z) << "a negative sample is drawn at 0";
    EXPECT_FLOAT_EQ(0.05f, v[19 * kSide + 19].tu);
    EXPECT_FLOAT_EQ(-30.0f, CTerrain::GetElevation(19.5f, 19.5f)) << "while the height query keeps it";
}

// One terrain size with its cache option and the expected outcome. The name becomes part of the
// test's name, so it must be unique and free of spaces and punctuation.
struct PoolCase {
    const char* name;
    int size;
    int cacheOption;
    bool cached;
    int slots;
    int tiles;
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TerrainPoolTest : public TerrainFixture, public testing::WithParamInterface<PoolCase> {};

TEST_P(TerrainPoolTest, theSlotGridAndPoolFollowTheFogEndAndTheCache)
{
    const PoolCase& c = GetParam();
    // The option must be set before the terrain opens, because the cache is built during opening.
    CTerrain::SetMeshCacheOption(c.cacheOption);
    OpenFlat(c.size, c.size);
    EXPECT_EQ(c.cached ? 1 : 0, CTerrain::IsMeshCacheBuilt());
    EXPECT_EQ(c.slots, CTerrain::GetSlotsAcross());
    EXPECT_EQ(c.slots, CTerrain::GetSlotsDown());
    // The pool holds just over half as many tiles as the grid has slots: 41 for 9 x 9 and 25 for 7
    // x 7.
    EXPECT_EQ(c.tiles, CTerrain::GetTilePoolSize());
    EXPECT_EQ(c.tiles, CTerrain::GetTileCount()) << "the pool matches the grid from the first opening";
    if (c.cached) {
        // Only whole blocks count: 1001 samples a side span 1000 cells, which gives 10 x 10 = 100
        // blocks. With 1901 samples it would be 19 x 19 = 361, and there the cache stays unbuilt
        // although the option is on.
        EXPECT_EQ((c.size - 1) / 100 * ((c.size - 1) / 100), CTerrain::GetCachedBlockCount());
    }
}

INSTANTIATE_TEST_SUITE_P(Terrains, TerrainPoolTest,
                         testing::Values(PoolCase{"Town", 1001, 1, true, 9, 41},
                                         PoolCase{"TownWithoutCache", 1001, 0, false, 7, 25},
                                         PoolCase{"FourHundredBlocks", 1901, 1, false, 7, 25}),
                         [](const testing::TestParamInfo<PoolCase>& info) { return info.param.name; });

// The pool's tiles copy their block from the mesh cache when there is one:
// the vertices are those each tile builds for itself without it.
TEST_F(TerrainTilesTest, thePoolsTilesHoldTheSameVerticesWithOrWithoutTheMeshCache)
{
    // Opens the same ground with the given cache option, copies every tile's vertices and closes
    // the terrain again, so the second run starts with a new pool. The copies outlive the tiles
    // they came from.
    auto openedTiles = [&](int cacheOption) {
        CTerrain::SetMeshCacheOption(cacheOption);
        // Heights run from -5 to 44, so the comparison also covers samples below sea level.
        Open(semgen::MakeGrid(301, 301, 1.0f, [](int c, int r) { return float((c * 7 + r * 3) % 50) - 5.0f; }));
        EXPECT_EQ(cacheOption, CTerrain::IsMeshCacheBuilt());
        std::vector<std::vector<TERRAINVERTEX>> tiles;
        for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile())
            tiles.push_back(Vertices(p));
        CTerrain::CloseDEMfile();
        return tiles;
    };
    const auto built = openedTiles(0);
    const auto copied = openedTiles(1);
    ASSERT_FALSE(built.empty());
    ASSERT_FALSE(copied.empty());
    // Right after opening, every tile in the pool holds the same block, so one tile built without
    // the cache can serve as the reference for all the others in both runs.
    const std::vector<TERRAINVERTEX>& expected = built.front();
    auto same = [&](const std::vector<TERRAINVERTEX>& v) {
        // The sizes are compared first so that memcmp never reads past the shorter list. The
        // comparison is bit for bit, with no tolerance for rounding.
        return v.size() == expected.size() &&
               std::memcmp(v.data(), expected.data(), v.size() * sizeof(TERRAINVERTEX)) == 0;
    };
    for (std::size_t i = 0; i < built.size(); ++i)
        EXPECT_TRUE(same(built[i])) << "tile " << i << " without the cache";
    for (std::size_t i = 0; i < copied.size(); ++i)
        EXPECT_TRUE(same(copied[i])) << "tile " << i << " with the cache";
}

TEST_F(TerrainTilesTest, closingTheTerrainDeletesEveryTileAndTheCache)
{
    OpenFlat(301, 301);
    ASSERT_GT(CTerrain::GetTileCount(), 0);
    CTerrain::CloseDEMfile();
    EXPECT_EQ(0, CTerrain::GetTileCount());
    EXPECT_EQ(0, CTerrain::IsMeshCacheBuilt());
    EXPECT_EQ(nullptr, CTerrain::GetDEMFileName());
    // Tiles are game objects too, so a tile that left the pool but stayed in the object list would
    // be counted here.
    EXPECT_EQ(0, CGameObject::GetObjectCount());
}

TEST_F(TerrainTilesTest, deletingTheLastTileClosesTheTerrain)
{
    OpenFlat(301, 301);
    // This is the opposite route to closing the file: the objects are deleted directly, and the
    // terrain must release its file name and slot grid as a result.
    CGameObject::DeleteAll();
    EXPECT_EQ(nullptr, CTerrain::GetDEMFileName());
    EXPECT_EQ(nullptr, CTerrain::GetSlots());
}

struct LodCase {
    float distance;
    int level;
};

TEST_F(TerrainTilesTest, theLevelOfDetailStepsByTheIncrement)
{
    OpenFlat(301, 301);
    CCamera* camera = Camera(150, 150, 100, 1.5f);
    CTerrain* tile = CTerrain::GetFirstTile();
    // The distances sit close to multiples of the increment, which lies just above 144 for this
    // camera: 144.0 is still level 0 and 144.1 is level 1, with 288.3 and 432.4 just past the
    // second and third steps. Beyond that the level stays at 3, however far the tile is.
    const LodCase cases[] = {{0, 0}, {144.0f, 0}, {144.1f, 1}, {288.3f, 2}, {432.4f, 3}, {5000, 3}};
    for (const LodCase& c : cases) {
        tile->SetLODDistance(c.distance);
        EXPECT_EQ(c.level, tile->ChooseLevelOfDetail()) << c.distance;
    }
    CGameObject::SetLevelOfDetail(0);
    EXPECT_EQ(0, tile->ChooseLevelOfDetail()) << "the setting off draws everything finely";
    // The setting is shared by all objects, so it is switched back on before the next check; left
    // off, it would force level 0.
    CGameObject::SetLevelOfDetail(1);

    // At distance 0 the main camera would choose level 0, so a 3 can only come from the kind of
    // camera.
    tile->SetLODDistance(0);
    CCamera* window = new CCamera(CCamera::kKindWindow);
    window->MakeCurrent();
    EXPECT_EQ(3, tile->ChooseLevelOfDetail()) << "camera windows draw coarsely";
    camera->MakeCurrent();
}

// Without fog and camera windows a tile that shows up fades in over one
// second; one left out for a frame starts again.
TEST_F(TerrainTilesTest, aTileThatShowsUpFadesIn)
{
    OpenFlat(301, 301);
    Camera(150, 150, 100, 1.5f);
    CGameObject::SetDistanceFog(0);
    // framesOn is how far the frame counter moves before the draw: 1 means the tile was drawn in
    // the frame before, 2 that it missed one.
    struct Step {
        int framesOn;
        float time;
        bool blended;
    };
    // The fade starts at 10.0, is half done at 10.5 and is over at 11.2, after 1.2 seconds. The
    // skipped frame before 12.0 starts it afresh.
    const Step steps[] = {{1, 10.0f, true}, {1, 10.5f, true}, {1, 11.2f, false}, {2, 12.0f, true}};
    CTerrain* tile = nullptr;
    for (CTerrain* p = CTerrain::GetFirstTile(); p && !tile; p = p->GetNextTile())
        tile = (p->GetFlags() & CTerrain::kFlagDrawn) ? p : nullptr;
    ASSERT_NE(nullptr, tile);
    // Moves the counter well past any earlier draw, so the first step counts as a new arrival.
    for (int i = 0; i < 5; ++i)
        CGameObject::IncrementFrameCount();
    for (const Step& step : steps) {
        for (int i = 0; i < step.framesOn; ++i)
            CGameObject::IncrementFrameCount();
        CGameObject::FrameMoveAll(step.time, 0.1f, 1.0f);
        Recorder().ClearRecords();
        // The tile is rendered directly and not through RenderAll, so exactly one draw is
        // recorded.
        tile->Render(m_device);
        ASSERT_EQ(1u, Recorder().Draws().size());
        EXPECT_EQ(step.blended ? 1u : 0u, Recorder().Draws()[0].renderState[D3DRS_ALPHABLENDENABLE]) << step.time;
    }
    DWORD blend = 0;
    m_device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    EXPECT_EQ(0u, blend) << "blending is switched off after the draw";

    CGameObject::SetDistanceFog(1);
    // Two increments leave the same gap that restarted the fade in the last step, so only the fog
    // setting can account for the opaque draw.
    CGameObject::IncrementFrameCount();
    CGameObject::IncrementFrameCount();
    Recorder().ClearRecords();
    tile->Render(m_device);
    EXPECT_EQ(0u, Recorder().Draws()[0].renderState[D3DRS_ALPHABLENDENABLE]) << "fog hides the arrival instead";
    // Sets the shared clock back to zero, so that later tests don't start at 12 seconds.
    CGameObject::FrameMoveAll(0, 0, 1.0f);
}

// Tiles are the main overdraw: they draw nearest first, except while they
// fade in, when each blends with what lies behind it and keeps list order.
TEST_F(TerrainTilesTest, tilesDrawNearestFirstUnlessTheyAreFadingIn)
{
    OpenFlat(1001, 1001, 20.0f);
    Camera(550, 550, 100, 0.3f);
    // The fixed-function path hands the tile's place to the device.
    CGameObject::SetUseVertexShaders(0);
    // Distances from the camera at (550, 550, 100) to each recorded draw's world translation, in
    // drawing order.
    auto tileDistances = [&] {
        std::vector<float> distances;
        for (const auto& draw : Recorder().Draws())
            distances.push_back(std::hypot(draw.world._41 - 550, draw.world._42 - 550, draw.world._43 - 100));
        return distances;
    };
    std::vector<float> listOrder;
    for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile())
        if (p->GetFlags() & CTerrain::kFlagDrawn)
            listOrder.push_back(std::hypot(p->GetWorldMatrix()->_41 - 550, p->GetWorldMatrix()->_42 - 550, 100.0f));
    // The tile's matrix has no height offset, so 100 is the vertical distance here as well, and
    // the two lists can be compared exactly.
    ASSERT_GE(listOrder.size(), 4u);
    ASSERT_FALSE(std::is_sorted(listOrder.begin(), listOrder.end())) << "the list order would prove nothing";

    CGameObject::SetDistanceFog(0);
    CGameObject::IncrementFrameCount();
    Recorder().ClearRecords();
    CGameObject::RenderAll(m_device);
    EXPECT_EQ(listOrder, tileDistances()) << "fading in";

    CGameObject::SetDistanceFog(1);
    CGameObject::IncrementFrameCount();
    Recorder().ClearRecords();
    CGameObject::RenderAll(m_device);
    const std::vector<float> drawn = tileDistances();
    // Sorting must not drop or repeat a tile; a shorter list could be in order and still be wrong.
    EXPECT_EQ(listOrder.size(), drawn.size());
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
    CGameObject::SetUseVertexShaders(1);
}

// The window's every resize resets the device: the tiles' vertices stay as
// they were, and what the reset loses (the shared index buffers, the effect)
// comes back.
TEST_F(TerrainTilesTest, aDeviceResetKeepsTheTilesVerticesAndRestoresTheRest)
{
    OpenFlat(301, 301, 120.0f);
    Camera(150, 150, 200, 1.5f);
    // Copies the whole buffer, since an offset and size of 0 lock all of it. The bytes are taken
    // before Unlock, after which the pointer is no longer valid.
    auto vertices = [](CTerrain* p) {
        D3DVERTEXBUFFER_DESC desc{};
        p->GetVertexBuffer()->GetDesc(&desc);
        void* data = nullptr;
        EXPECT_EQ(D3D_OK, p->GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY));
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::vector<unsigned char> copy(bytes, bytes + desc.Size);
        p->GetVertexBuffer()->Unlock();
        return copy;
    };
    // The pointer shows that the buffer was kept and not recreated, and the bytes show that its
    // contents survived.
    std::vector<std::pair<IDirect3DVertexBuffer9*, std::vector<unsigned char>>> before;
    for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile())
        before.emplace_back(p->GetVertexBuffer(), vertices(p));
    ASSERT_FALSE(before.empty());

    // Direct3D 9 refuses a Reset while resources of the default pool are still held, so they must
    // be released first and recreated only after it succeeds.
    CGameObject::InvalidateAllDeviceObjects();
    EXPECT_EQ(0, CTerrain::HasEffect());
    D3DPRESENT_PARAMETERS pp{};
    pp.Windowed = TRUE;
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    ASSERT_EQ(D3D_OK, m_device->Reset(&pp)) << "an object of the default pool outlived the reset";
    CGameObject::RestoreAllDeviceObjects(m_device);
    EXPECT_EQ(1, CTerrain::HasEffect());
    std::size_t i = 0;
    for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile(), ++i) {
        ASSERT_LT(i, before.size());
        EXPECT_EQ(before[i].first, p->GetVertexBuffer()) << "tile " << i;
        EXPECT_TRUE(before[i].second == vertices(p)) << "tile " << i;
    }
    // The loop catches extra tiles; this catches missing ones.
    EXPECT_EQ(before.size(), i);

    Recorder().ClearRecords();
    CGameObject::RenderAll(m_device);
    int drawn = 0;
    for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile()) {
        ASSERT_NE(nullptr, p->GetVertexBuffer());
        drawn += (p->GetFlags() & CTerrain::kFlagDrawn) ? 1 : 0;
    }
    ASSERT_GT(drawn, 0);
    // One draw for each tile flagged as drawn shows that the restored index buffers and effect are
    // in use again, not merely present.
    EXPECT_EQ(std::size_t(drawn), Recorder().Draws().size());
    for (const auto& draw : Recorder().Draws()) {
        EXPECT_TRUE(draw.indexed);
        EXPECT_EQ("Gradient_2_0", draw.technique);
    }
}

} // namespace
