// The building mesh: how many vertices and indices each kind of building
// gets, that no piece is flat, and that every piece faces where its normal
// points.
#include "buildings/AtlasFolder.h"
#include "buildings/Building.h"
#include "buildings/BuildingMeshWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using buildingtest::AtlasFolder;

namespace {

// Generates the mesh of many kinds of building into plain arrays, with no device, and checks its
// counts, its flat triangles and the way its triangles face. Cases supplies a change to the
// default description with the expected counts, Describe applies it and computes the heights, and
// Build runs GenerateMesh twice, first to count and then to fill arrays of that size. GenerateMesh
// needs the texture atlas, which the suite loads once and shares between its tests. Expected
// counts are sums of quads, each four vertices and six indices, plus extras for the pieces that
// are not quads.
constexpr int kQuadV = 4;
constexpr int kQuadI = 6;

struct Mesh {
    std::vector<BUILDINGVERTEX> vertices;
    std::vector<WORD> indices;
};

// Counts the mesh, then builds it into arrays of exactly that size.
Mesh Build(BldgDesc d)
{
    CBuildingMeshWriter counter;
    // Each pass gets its own copy, so whatever the first might change in its description cannot
    // reach the second.
    BldgDesc counted = d;
    CBuilding::GenerateMesh(counted, counter);
    Mesh mesh;
    mesh.vertices.resize(size_t(counter.GetVertexCount()));
    mesh.indices.resize(size_t(counter.GetIndexCount()));
    CBuildingMeshWriter writer(mesh.vertices.data(), counter.GetVertexCount(), mesh.indices.data(),
                               counter.GetIndexCount());
    CBuilding::GenerateMesh(d, writer);
    // Equal only if the second pass produced the same pieces as the first and none was dropped for
    // want of room.
    EXPECT_EQ(counter.GetVertexCount(), writer.GetWrittenVertexCount());
    EXPECT_EQ(counter.GetIndexCount(), writer.GetWrittenIndexCount());
    return mesh;
}

BldgOpening Opening(int kind, float x0, float x1, float y0, float y1)
{
    BldgOpening o;
    o.Flags = kind, o.Xmin = x0, o.Xmax = x1, o.Ymin = y0, o.Ymax = y1;
    return o;
}

// Hand-edited walls: the +X wall gets the openings (a wall -1..1 square,
// fitted to the 1 x 2 side: x halves, y stays).
std::function<void(BldgDesc&)> Walls(std::vector<BldgOpening> openings, float thickness = 0.01f)
{
    // Captured by value, because the function is kept in a Case and runs after the parameters are
    // gone.
    return [=](BldgDesc& d) {
        d.Flags |= BldgDesc::kEditWalls;
        d.Walls[BldgDesc::kPosX].SetOpenings(openings.data(), int(openings.size()));
        // Thickness decides whether an opening has reveals. A window in the middle of the wall
        // takes its four reveal quads away when the thickness is 0, which brings the building from
        // 13 quads to 9.
        d.Walls[BldgDesc::kPosX].Thickness = thickness;
    };
}

std::function<void(BldgDesc&)> Flags(int flags)
{
    // Added to the flags already there, so the defaults stay in force.
    return [=](BldgDesc& d) { d.Flags |= flags; };
}

struct Case {
    const char* name;
    std::function<void(BldgDesc&)> setup;
    int vertices, indices;
};

// Quads, plus extra vertices and indices for the pieces that are no quads.
constexpr int Q(int quads) { return quads * kQuadV; }
constexpr int QI(int quads) { return quads * kQuadI; }

// A new case needs its counts worked out by hand from the pieces it adds to the nine quads of the
// default building. A balcony on +Y, for example, adds 13 at the ground and 22 above it, 44 quads
// or 176 vertices and 264 indices.
std::vector<Case> Cases()
{
    const int W = BldgOpening::kWindow, Dr = BldgOpening::kDoor, E = BldgOpening::kEmpty;
    const int dome = 211, domeI = 1140;
    // The default building: one bay a side, two storeys, windows filling
    // their tiles: 4 ground tiles, 4 window panes and the roof.
    return {
        {"plain", [](BldgDesc&) {}, Q(9), QI(9)},
        {"one storey", [](BldgDesc& d) { d.Stories = 1; }, Q(5), QI(5)},
        // Windows half as wide as their tiles: pane, left and right strip.
        {"one window per side where the masks hold their first bit only",
         [](BldgDesc& d) { d.Stories = 3, d.XwindowRepeat = 3, d.YwindowRepeat = 2, d.WindowWidthFactor = 0.5f; },
         Q(4 + 2 * 18 + 1), QI(4 + 2 * 18 + 1)},
        {"windows with wall around them",
         [](BldgDesc& d) {
             // Sides of three and two bays make ten bays a storey. That gives 10 door tiles, two
             // upper storeys of 10 windows at five quads each (the pane and four strips) and the
             // roof, 111 quads.
             d.Stories = 3, d.XdoorRepeat = d.XwindowRepeat = 3, d.YdoorRepeat = d.YwindowRepeat = 2;
             d.WindowWidthFactor = d.WindowHeightFactor = d.WindowVertOffset = 0.5f;
             d.WindowMaskPosX = d.WindowMaskNegX = d.WindowMaskPosY = d.WindowMaskNegY = -1;
         },
         Q(10 + 2 * 10 * 5 + 1), QI(10 + 2 * 10 * 5 + 1)},
        {"no windows on +Y",
         [](BldgDesc& d) {
             // The three bays of +Y become one plain quad each, so an upper storey has 7 windows
             // of five quads and 3 blank bays: 10 + 70 + 6 + 1 = 87 quads.
             d.Stories = 3, d.XdoorRepeat = d.XwindowRepeat = 3, d.YdoorRepeat = d.YwindowRepeat = 2;
             d.WindowWidthFactor = d.WindowHeightFactor = d.WindowVertOffset = 0.5f;
             d.WindowMaskPosX = d.WindowMaskNegX = d.WindowMaskNegY = -1;
             d.WindowMaskPosY = 0;
         },
         Q(10 + 2 * 7 * 5 + 2 * 3 + 1), QI(10 + 2 * 7 * 5 + 2 * 3 + 1)},
        {"window sill on the floor and head at the ceiling",
         [](BldgDesc& d) { d.WindowWidthFactor = 0.5f, d.WindowHeightFactor = 0.5f, d.WindowVertOffset = 0; },
         Q(4 + 4 * 4 + 1), QI(4 + 4 * 4 + 1)},
        {"round", Flags(BldgDesc::kRound), Q(8) + 5, QI(8) + 12},
        {"round one storey",
         [](BldgDesc& d) { d.Flags |= BldgDesc::kRound, d.Stories = 1, d.XdoorRepeat = 2, d.YdoorRepeat = 3; },
         Q(10) + 11, QI(10) + 30},
        {"round with cornice",
         [](BldgDesc& d) { d.Flags |= BldgDesc::kRound | BldgDesc::kCornice | BldgDesc::kParapet;
                           // A round roof has one vertex more than the segments of its rim and one
                           // triangle for each segment. Without a cornice the segments are the
                           // bays, so 4 bays give 5 vertices and 12 indices. Here the cornice's
                           // two repeats a side make 8 segments, hence 9 and 24.
                           d.XcorniceRepeat = d.YcorniceRepeat = 2; },
         Q(16) + 9, QI(16) + 24},
        {"walls without openings", Walls({}), Q(5), QI(5)},
        {"wall with a window", Walls({Opening(W, -0.5f, 0.5f, -0.5f, 0.5f)}), Q(13), QI(13)},
        {"wall with a door", Walls({Opening(Dr, -0.5f, 0.5f, -0.5f, 0.5f)}), Q(13), QI(13)},
        {"wall with a window and no thickness", Walls({Opening(W, -0.5f, 0.5f, -0.5f, 0.5f)}, 0), Q(9), QI(9)},
        {"window at the wall's left edge", Walls({Opening(W, -1, 0, -0.5f, 0.5f)}), Q(12), QI(12)},
        {"two windows side by side",
         Walls({Opening(W, -0.8f, -0.2f, -0.5f, 0.5f), Opening(W, 0.2f, 0.8f, -0.5f, 0.5f)}), Q(19), QI(19)},
        {"window above a door",
         Walls({Opening(W, -0.5f, 0.5f, -0.8f, -0.4f), Opening(Dr, -0.5f, 0.5f, 0, 1)}), Q(20), QI(20)},
        {"empty opening shows the inside", Walls({Opening(E, -0.5f, 0.5f, -0.5f, 0.5f)}), Q(25), QI(25)},
        {"cornice", Flags(BldgDesc::kCornice), Q(13), QI(13)},
        {"cornice with parapet", Flags(BldgDesc::kCornice | BldgDesc::kParapet), Q(21), QI(21)},
        {"sphere dome", Flags(BldgDesc::kDome), Q(9) + dome, QI(9) + domeI},
        {"onion dome", [](BldgDesc& d) { d.Flags |= BldgDesc::kDome, d.DomeStyle = 1; }, Q(9) + dome, QI(9) + domeI},
        {"pointed dome", [](BldgDesc& d) { d.Flags |= BldgDesc::kDome, d.DomeStyle = 2; }, Q(9) + dome,
         QI(9) + domeI},
        // The doorway of five outline pairs: front, reveal and back of ten
        // vertices and 24 indices each; every other ground tile gets a back;
        // the arcade's floor and ceiling.
        {"arcade", Flags(BldgDesc::kArcadePosY), Q(6 + 2 + 4 + 1) + 30, QI(6 + 2 + 4 + 1) + 72},
        {"arcade on a side without doors",
         [](BldgDesc& d) { d.Flags |= BldgDesc::kArcadePosY, d.DoorMaskPosY = 0; }, Q(8 + 2 + 4 + 1),
         QI(8 + 2 + 4 + 1)},
        {"arcade without a doorway outline",
         [](BldgDesc& d) { d.Flags |= BldgDesc::kArcadePosY, d.DoorTex = 1; }, Q(9), QI(9)},
        // A balcony of one bay: slab top, underside, front, two ends and two
        // posts of four faces (13 quads); above the ground a rail (3) and an
        // end wall (3) at each closed end.
        {"balcony on +Y", Flags(BldgDesc::kBalconyPosY), Q(9 + 13 + 22), QI(9 + 13 + 22)},
        {"balcony on +X", Flags(BldgDesc::kBalconyPosX), Q(9 + 13 + 22), QI(9 + 13 + 22)},
        {"balconies on +Y and -Y", Flags(BldgDesc::kBalconyPosY | BldgDesc::kBalconyNegY), Q(9 + 70), QI(9 + 70)},
        {"balconies on three sides",
         Flags(BldgDesc::kBalconyPosX | BldgDesc::kBalconyPosY | BldgDesc::kBalconyNegY), Q(9 + 29 + 70),
         QI(9 + 29 + 70)},
        {"balconies on four sides", Flags(0xF00), Q(9 + 2 * 29 + 70), QI(9 + 2 * 29 + 70)},
        {"balcony on a one-storey building",
         [](BldgDesc& d) { d.Flags |= BldgDesc::kBalconyPosY, d.Stories = 1; }, Q(5 + 13), QI(5 + 13)},
        {"balcony under a parapet's roof",
         Flags(BldgDesc::kBalconyPosY | BldgDesc::kCornice | BldgDesc::kParapet), Q(9 + 13 + 21 + 12),
         QI(9 + 13 + 21 + 12)},
        {"awning", Flags(BldgDesc::kAwningPosY), Q(9) + 20, QI(9) + 24},
        {"awnings on four sides", Flags(0xF), Q(9) + 80, QI(9) + 96},
        {"awning over three bays",
         [](BldgDesc& d) { d.Flags |= BldgDesc::kAwningPosY, d.XdoorRepeat = 3; }, Q(13) + 28, QI(13) + 48},
        {"awning angle 0", [](BldgDesc& d) { d.Flags |= BldgDesc::kAwningNegX, d.AwningAngle = 0; }, Q(9) + 20,
         QI(9) + 24},
    };
}

// The atlas is loaded once for the suite because the tests only call the static GenerateMesh and
// never make a building, whose deletion would free the atlas.
class MeshCountTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new AtlasFolder;
        // The folder has to be written before the specs are loaded, since they are read from its
        // files.
        s_folder->Write();
        CBuilding::LoadTextureSpecs();
    }
    static void TearDownTestSuite()
    {
        // The constructor reports an error when there is no main window, so a handle that is
        // merely not null is put in place for this one building and taken away again.
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        delete new CBuilding(0, 0, BldgDesc()); // the last building frees the atlas
        CGameObject::SetMainWindow(nullptr);
        delete s_folder;
    }
    static BldgDesc Describe(const Case& c)
    {
        BldgDesc d;
        c.setup(d);
        // Comes after the setup, because storeys and flags such as kCornice decide the heights
        // that the mesh is built from.
        d.ComputeHeights();
        return d;
    }
    static AtlasFolder* s_folder;
};

AtlasFolder* MeshCountTest::s_folder = nullptr;

// The cross product of two edges points to the side given by the order of the indices, and
// swapping two of them would reverse it. Its length is twice the triangle's area, so a length near
// 0 means a flat triangle. It is not normalised.
D3DXVECTOR3 Facing(const Mesh& m, size_t t)
{
    const D3DXVECTOR3& a = m.vertices[m.indices[t]].p;
    const D3DXVECTOR3& b = m.vertices[m.indices[t + 1]].p;
    const D3DXVECTOR3& c = m.vertices[m.indices[t + 2]].p;
    D3DXVECTOR3 n;
    const D3DXVECTOR3 e1 = b - a, e2 = c - a;
    D3DXVec3Cross(&n, &e1, &e2);
    return n;
}

} // namespace

TEST_F(MeshCountTest, EachKindOfBuildingGetsItsVertexAndIndexCounts)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Mesh m = Build(Describe(c));
        EXPECT_EQ(c.vertices, int(m.vertices.size()));
        EXPECT_EQ(c.indices, int(m.indices.size()));
    }
}

TEST_F(MeshCountTest, NoTriangleIsFlatButTheAwningEndsOfALevelAwning)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Mesh m = Build(Describe(c));
        int flat = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const D3DXVECTOR3 facing = Facing(m, t);
            flat += D3DXVec3Length(&facing) < 1e-7f;
        }
        // At angle 0 the awning's two ends have no height, so 4 of its 8 triangles collapse into
        // lines. In every other case a flat triangle is an error.
        EXPECT_EQ(std::string(c.name) == "awning angle 0" ? 4 : 0, flat);
    }
}

TEST_F(MeshCountTest, TrianglesFaceTheWayTheirNormalsPoint)
{
    // Backs seen through arcade doorways (normal 0.01 each way) and the
    // inner faces of hand-edited walls (no normal) are left out.
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Mesh m = Build(Describe(c));
        int wrong = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const D3DXVECTOR3 facing = Facing(m, t);
            // A triangle is judged only if all three of its normals are longer than 0.1, which
            // leaves out the backs with their 0.01 and the faces with no normal.
            bool lit = true;
            D3DXVECTOR3 n(0, 0, 0);
            for (size_t k = 0; k < 3; ++k) {
                const D3DXVECTOR3& vn = m.vertices[m.indices[t + k]].n;
                lit = lit && D3DXVec3Length(&vn) > 0.1f;
                // The sum serves as well as the average, since only the sign of its dot product
                // with the facing is used.
                n += vn;
            }
            // Flat triangles, like the ends of the level awning, face no way at all and would
            // otherwise count as wrong, because their dot product is 0.
            if (lit && D3DXVec3Length(&facing) > 1e-7f && D3DXVec3Dot(&facing, &n) <= 0) {
                ++wrong;
                ADD_FAILURE() << "triangle " << t / 3 << " at " << m.vertices[m.indices[t]].p.x << ","
                              << m.vertices[m.indices[t]].p.y << "," << m.vertices[m.indices[t]].p.z;
                // Stops at the fourth wrong triangle of a case, so that one reversed piece does
                // not flood the output; the next case is still checked.
                if (wrong > 3)
                    break;
            }
        }
    }
}

TEST_F(MeshCountTest, AWriterDropsWholePiecesThatDoNotFitAndKeepsCounting)
{
    BldgDesc d;
    d.Flags |= BldgDesc::kDome;
    d.ComputeHeights();
    // Room for the walls and the roof but not for the dome.
    std::vector<BUILDINGVERTEX> vertices(100);
    // Nine quads take 36 vertices and 54 indices and fit. The dome would bring the totals to 247
    // and 1194, beyond both arrays.
    std::vector<WORD> indices(200);
    CBuildingMeshWriter writer(vertices.data(), 100, indices.data(), 200);
    CBuilding::GenerateMesh(d, writer);
    // These two counts are what the mesh needs, dropped pieces included, and the written counts
    // below are what is really in the arrays. The gap between them tells a caller that the room
    // was too small.
    EXPECT_EQ(Q(9) + 211, writer.GetVertexCount());
    EXPECT_EQ(QI(9) + 1140, writer.GetIndexCount());
    EXPECT_EQ(Q(9), writer.GetWrittenVertexCount());
    EXPECT_EQ(QI(9), writer.GetWrittenIndexCount());
    // Indices kept from a dropped piece would point at vertices that were never written.
    for (int i = 0; i < writer.GetWrittenIndexCount(); ++i)
        EXPECT_LT(indices[size_t(i)], writer.GetWrittenVertexCount());
}

TEST_F(MeshCountTest, MaskBitZeroIsTheFirstBayAlongEachSidesFrame)
{
    // Three bays a side, one door each from bit 0: where does it stand?
    struct Case {
        // A pointer to member lets the loop set a different mask in each pass. Seen from above
        // with y upwards, the expected corners show that the bays are numbered clockwise round the
        // building: +Y from its -x end, +X from its +y end, and so on.
        int BldgDesc::*mask;
        float x, y; // the door's centre's signs
    } cases[] = {
        {&BldgDesc::DoorMaskPosY, -1, 1},
        {&BldgDesc::DoorMaskNegY, 1, -1},
        {&BldgDesc::DoorMaskPosX, 1, 1},
        {&BldgDesc::DoorMaskNegX, -1, -1},
    };
    // Door 0 spans u 0 .. 10/256 and v 0 .. 20/256 of the atlas.
    const float doorRight = 10.0f / 256, doorBottom = 20.0f / 256;
    for (const Case& c : cases) {
        BldgDesc d;
        // One storey leaves out the windows, and three bays on a side of 3 put the bay centres at
        // -1, 0 and 1.
        d.Stories = 1, d.Xdim = d.Ydim = 3, d.XdoorRepeat = d.YdoorRepeat = 3;
        d.DoorMaskPosX = d.DoorMaskNegX = d.DoorMaskPosY = d.DoorMaskNegY = 0;
        d.*c.mask = 1;
        d.ComputeHeights();
        const Mesh m = Build(d);
        D3DXVECTOR3 centre(0, 0, 0);
        int n = 0;
        // The door is recognised by its texture: its tile starts at the atlas's corner, so two
        // upper bounds are enough to pick out its vertices.
        for (const BUILDINGVERTEX& v : m.vertices)
            if (v.tu <= doorRight && v.tv <= doorBottom)
                centre += v.p, ++n;
        // Exactly one quad must match. More would mean a second door or another piece using that
        // part of the atlas, and the centre would be worthless.
        ASSERT_EQ(4, n);
        centre /= float(n);
        // The product is positive when the signs agree. The door's centre should lie about 1 along
        // its side, so 0.4 tells the first bay from the middle one at 0 as well as from the far
        // one.
        EXPECT_GT(centre.x * c.x, 0.4f) << centre.x << " " << centre.y;
        EXPECT_GT(centre.y * c.y, 0.4f) << centre.x << " " << centre.y;
    }
}
