// Procedural trees: growth from the parameters, the mesh and its limits,
// the template a new tree copies, device resets, editing, picking and the
// planner map.
#include "VoxelFixture.h"

#include "environment/Tree.h"
#include "environment/TreeNode.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using voxeltest::VoxelTest;

// Plants trees on level ground at height 4 and checks the node hierarchy they grow, the mesh built
// from it, and how they draw, pick, move and appear on the map. A tree is grown as soon as it is
// constructed; a test that edits its parameters in place has to call Rebuild before the nodes and
// mesh follow. Trees share a process-wide list whose newest member is the template for the next
// one, so TearDown empties it and each test starts from the default parameters.
class TreeTest : public VoxelTest {
protected:
    void SetUp() override
    {
        VoxelTest::SetUp();
        // The grid covers 0 to 100 in x and y. It has to be open before a tree is planted, since
        // the foot takes its height from the ground.
        OpenTerrain(101, 101, [](int, int) { return 4.0f; });
    }
    void TearDown() override
    {
        // Trees go first, while the terrain and device that the base class then takes down are
        // still there.
        CTree::DeleteAll();
        VoxelTest::TearDown();
    }

    // The caller may delete the tree; otherwise DeleteAll does so in TearDown.
    static CTree* Plant(float x = 50, float y = 50)
    {
        const D3DXVECTOR2 at(x, y);
        return new CTree(&at);
    }

    // Two children per node, nothing varied, two generations: a trunk and
    // two tips.
    static void MakeSmall(TREEPARAMETERS* p)
    {
        // Only the parameters change here, so the caller must call Rebuild. With no variance the
        // tree has exactly 1 + 2 = 3 nodes.
        p->nGenerations = 2;
        p->fChildrenPerNode = 2;
        p->fLengthVariance = p->fChildAngleVariance = p->fChildrenVariance = 0;
    }

    // Looks for one exact line anywhere in the log, so other lines around it do no harm.
    static bool Logged(const std::string& line)
    {
        for (const std::string& l : testsupport::LogLines())
            if (l == line)
                return true;
        return false;
    }

    static int IndexedDraws(nulltest::NullDevice& device, CTree* tree)
    {
        // Clearing first limits the count to this one call; draws without indices are left out of
        // it.
        device.Recorder().ClearRecords();
        tree->Render(device.Get());
        int n = 0;
        for (const auto& d : device.Recorder().Draws())
            n += d.indexed ? 1 : 0;
        return n;
    }
};

TEST_F(TreeTest, aDefaultTreeGrowsFiveGenerationsWithinItsVarianceBounds)
{
    CTree* tree = Plant();
    const TREEPARAMETERS& p = tree->Parameters();
    const CTreeNode* root = tree->GetRoot();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(7, root->GetSides()) << "the trunk";
    EXPECT_FLOAT_EQ(0.5f, root->GetRadius());
    // The length varies by 30 percent either way around 5, which gives 3.5 to 6.5.
    EXPECT_GE(root->GetLength(), 5 * 0.7f);
    EXPECT_LT(root->GetLength(), 5 * 1.3f);
    int nodes = 0, deepest = 0;
    for (const CTreeNode* n = root; n; n = n->GetNextInPreorder()) {
        ++nodes;
        deepest = std::max(deepest, n->GetGeneration());
        int children = 0;
        for (const CTreeNode* c = n->GetFirstChild(); c; c = c->GetNextSibling()) {
            ++children;
            // A child's length is measured against its own parent's actual length, so variation
            // carries on down the branches. The slight widening of both limits allows for float
            // rounding.
            const float mean = n->GetLength() * p.fGenerationalLengthFactor;
            EXPECT_GE(c->GetLength(), mean * (1 - p.fLengthVariance / 2) * 0.9999f);
            EXPECT_LT(c->GetLength(), mean * (1 + p.fLengthVariance / 2) * 1.0001f);
            // The branch axis is the frame's third row: its tilt is the angle.
            const float tilt = std::acos(std::clamp(c->GetFrame()._33, -1.0f, 1.0f));
            // The angle is 1 radian give or take 15 percent: 0.85 to 1.15.
            EXPECT_GE(tilt, 1.0f * (1 - 0.15f) - 1e-4f);
            EXPECT_LT(tilt, 1.0f * (1 + 0.15f) + 1e-4f);
        }
        // Generations count from 0, so the fifth and last is number 4.
        if (n->GetGeneration() == 4) {
            EXPECT_EQ(0, children) << "generation 4 ends in tips";
        } else {
            // Six children give or take 30 percent is 4.2 to 7.8, cut down to whole numbers: 4 to
            // 7.
            EXPECT_GE(children, int(6 * 0.7f));
            EXPECT_LE(children, int(6 * 1.3f));
            const CTreeNode* c = n->GetFirstChild();
            // The children together keep the parent's cross-section area: a trunk of radius 0.5
            // with four children gives each 0.25.
            EXPECT_NEAR(std::sqrt(n->GetRadius() * n->GetRadius() / float(children)), c->GetRadius(), 1e-6f);
        }
    }
    EXPECT_EQ(4, deepest);
    EXPECT_EQ(nodes, tree->GetNodeCount());
    EXPECT_TRUE(tree->HasMesh());
    EXPECT_GT(tree->GetRadius(), 0.0f);
}

TEST_F(TreeTest, theMeshOfASmallTreeMatchesTheCountsWorkedOutByHand)
{
    CTree* tree = Plant();
    MakeSmall(&tree->Parameters());
    // The tree already grew with the default parameters when it was planted, so it has to be grown
    // again.
    tree->Rebuild();
    // Trunk: 7 sides with a top ring, 14 vertices and 42 indices; each tip
    // (radius sqrt(0.125), 3 sides): 4 vertices and 9 indices.
    EXPECT_EQ(3, tree->GetNodeCount());
    EXPECT_EQ(22, tree->GetVertexCount());
    EXPECT_EQ(60, tree->GetIndexCount());
    // Foot at height 4: the centre sits half way up the tallest point.
    const float top = 5 + 3 * std::cos(1.0f);
    // The second length is 5 * 0.6 = 3, tilted by 1 radian, so the top is about 6.62 above the
    // foot and the centre stands near 7.31.
    EXPECT_NEAR(4 + top / 2, tree->GetCentre().z, 0.05f);
}

TEST_F(TreeTest, aNodeEmitsAPrismOrAConeAndStopsAtTheLimitsWithItsLogLine)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    CTreeNode root(nullptr, &identity, 2.0f, 0.5f);
    new CTreeNode(&root, &identity, 1.0f, 0.2f); // owned by root
    std::vector<TREEVERTEX> vertices(100);
    std::vector<std::uint16_t> indices(100);
    int nv = 0, ni = 0;
    ASSERT_TRUE(root.GenerateMesh(&identity, vertices.data(), indices.data(), &nv, &ni, 100, 100));
    // A seven-sided prism has two vertices and two triangles a side: 14 vertices and 42 indices.
    // The childless branch is a three-sided cone with three base vertices and a tip: 4 vertices
    // and 9 indices.
    EXPECT_EQ(14 + 4, nv);
    EXPECT_EQ(42 + 9, ni);
    EXPECT_FLOAT_EQ(0.5f, vertices[0].x);
    EXPECT_FLOAT_EQ(1.0f, vertices[0].nx);
    EXPECT_FLOAT_EQ(2.0f, vertices[1].z) << "bottom and top alternate";
    // Vertex 17 is the cone's tip, the last one written: the trunk's length of 2 plus the branch's
    // 1.
    EXPECT_FLOAT_EQ(3.0f, vertices[17].z) << "the branch's tip stands on the trunk's top";
    EXPECT_FLOAT_EQ(1.0f, vertices[17].nz);
    // A prism side is two triangles between neighbouring bottom and top pairs. A cone side runs
    // from a base vertex to the tip and on to the next base vertex, and its indices start after
    // the trunk's 14 vertices.
    EXPECT_EQ((std::vector<std::uint16_t>{0, 2, 1, 2, 3, 1}), std::vector<std::uint16_t>(indices.begin(), indices.begin() + 6));
    EXPECT_EQ((std::vector<std::uint16_t>{14, 17, 15}), std::vector<std::uint16_t>(indices.begin() + 42, indices.begin() + 45));

    struct Limit {
        int maxVertices, maxIndices;
        const char* line;
    };
    // The two nodes need 18 vertices and 51 indices. One vertex too few is refused, and so is an
    // index limit of exactly 51, so the index count has to stay below its limit.
    const Limit limits[] = {
        {17, 100, "ERROR: Too many tree vertices"},
        {18, 51, "ERROR: Too many tree indices"},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.line);
        testsupport::StartEmptyLog();
        // The counts are running totals that the nodes add to, so they must return to zero before
        // each attempt.
        nv = ni = 0;
        EXPECT_FALSE(root.GenerateMesh(&identity, vertices.data(), indices.data(), &nv, &ni, limit.maxVertices,
                                       limit.maxIndices));
        // Comparing the whole log shows that a refusal in a child node is reported once and not
        // again by its parent.
        EXPECT_EQ(std::vector<std::string>{limit.line}, testsupport::LogLines());
    }
}

TEST_F(TreeTest, aNewTreeCopiesTheNewestTreesParametersAndDeletionPassesTheTemplateBack)
{
    CTree* first = Plant(20, 20);
    EXPECT_FLOAT_EQ(5.0f, first->Parameters().fInitialLength) << "the defaults without a template";
    // No Rebuild follows, so the next tree copies the parameters as they stand, whether or not the
    // first tree has grown with them.
    first->Parameters().fInitialLength = 7.0f;
    CTree* second = Plant(30, 30);
    EXPECT_FLOAT_EQ(7.0f, second->Parameters().fInitialLength);
    second->Parameters().fChildAngle = 0.4f;
    CTree* third = Plant(40, 40);
    EXPECT_FLOAT_EQ(0.4f, third->Parameters().fChildAngle);
    EXPECT_EQ(third, CTree::GetTemplate());
    delete third;
    EXPECT_EQ(second, CTree::GetTemplate());
    delete second;
    EXPECT_EQ(first, CTree::GetTemplate());
    CTree* fourth = Plant(50, 50);
    // The template is the first tree again, so its edited length of 7 is copied. The angle is back
    // at 1 because 0.4 was set only on the second tree and copied to the third, and both are gone.
    EXPECT_FLOAT_EQ(7.0f, fourth->Parameters().fInitialLength);
    EXPECT_FLOAT_EQ(1.0f, fourth->Parameters().fChildAngle);
    CTree::DeleteAll();
    EXPECT_EQ(0, CTree::GetCount());
    EXPECT_EQ(nullptr, CTree::GetTemplate());
}

TEST_F(TreeTest, aTreeTooBigForItsMeshVanishesWithItsErrorAndComesBackWhenItFits)
{
    CTree* tree = Plant();
    struct Case {
        const char* line;
        float children;
        int generations;
        float lengthFactor;
    };
    const Case cases[] = {
        // Growth stops past 4000 nodes at once, however many are asked for.
        {"ERROR: Too many tree indices", 1e9f, 5, 0.6f},
        // One child a node, none shorter: a tall column of seven-sided prisms.
        {"ERROR: Too many tree indices", 1, 700, 1.0f},
    };
    // Both cases use the same tree, so the second starts from the recovered mesh of the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TREEPARAMETERS& p = tree->Parameters();
        p.fChildrenPerNode = c.children;
        p.fChildrenVariance = 0;
        p.nGenerations = c.generations;
        p.fGenerationalLengthFactor = c.lengthFactor;
        testsupport::StartEmptyLog();
        tree->Rebuild();
        EXPECT_TRUE(Logged(c.line));
        // Growth may pass the node limit by one before it stops. The 700-node column stays far
        // below that limit, so there it is the mesh that gets too big.
        EXPECT_LE(tree->GetNodeCount(), CTree::kMaxNodes + 1);
        EXPECT_FALSE(tree->HasMesh());
        EXPECT_EQ(0, tree->GetIndexCount());
        EXPECT_EQ(0, IndexedDraws(m_device, tree));

        p.fChildrenPerNode = 3;
        p.nGenerations = 5;
        p.fGenerationalLengthFactor = 0.6f;
        tree->Rebuild();
        EXPECT_TRUE(tree->HasMesh());
        // The variance is still 0, so every node above the tips has exactly three children: 121
        // nodes.
        EXPECT_EQ(1 + 3 + 9 + 27 + 81, tree->GetNodeCount());
    }
}

TEST_F(TreeTest, aDeviceResetRebuildsTheSameMeshFromTheSameNodes)
{
    CTree* tree = Plant();
    const CTreeNode* root = tree->GetRoot();
    const int vertices = tree->GetVertexCount(), indices = tree->GetIndexCount();
    const D3DXVECTOR3 centre = tree->GetCentre();
    tree->InvalidateDeviceObjects();
    EXPECT_FALSE(tree->HasMesh());
    EXPECT_EQ(0, tree->GetVertexCount());
    EXPECT_EQ(S_OK, tree->RestoreDeviceObjects(m_device.Get()));
    // The same root pointer shows that the nodes outlived the reset. Growing afresh would draw new
    // random variations and give a different tree.
    EXPECT_EQ(root, tree->GetRoot());
    EXPECT_EQ(vertices, tree->GetVertexCount());
    EXPECT_EQ(indices, tree->GetIndexCount());
    EXPECT_FLOAT_EQ(centre.z, tree->GetCentre().z);
}

TEST_F(TreeTest, treesAreDrawnAndPickedOnlyInViewModeZero)
{
    CCamera* camera = Camera({50, 0, 8});
    CTree* tree = Plant();
    EXPECT_EQ(1, IndexedDraws(m_device, tree));
    D3DXMATRIX ray = *camera->GetWorldMatrix();
    const D3DXVECTOR3 eye(50, 0, 8);
    D3DXVECTOR3 toCentre = tree->GetCentre() - eye;
    // The distance has to be taken before the next line scales the vector to length 1.
    const float distance = D3DXVec3Length(&toCentre);
    D3DXVec3Normalize(&toCentre, &toCentre);
    EXPECT_NEAR(distance, tree->Pick(&ray, &toCentre), 1e-3f);
    const D3DXVECTOR3 away(1, 0, 0);
    // FLT_MAX means a miss; this direction is at right angles to the line towards the tree's foot.
    EXPECT_EQ(FLT_MAX, tree->Pick(&ray, &away));
    for (int mode : {CCamera::kViewModeLowResolution, CCamera::kViewModeNightVision, CCamera::kViewModeInfrared}) {
        SCOPED_TRACE(mode);
        camera->SetViewMode(mode);
        EXPECT_EQ(0, IndexedDraws(m_device, tree));
        // The direction is the one that hit above, so only the view mode can cause the miss.
        EXPECT_EQ(FLT_MAX, tree->Pick(&ray, &toCentre));
    }
}

TEST_F(TreeTest, movingAndTurningCarryTheBoundingSphereWithTheFoot)
{
    // Replaces the level ground with a slope rising 0.1 a unit along x, so the foot is at height 2
    // for x = 20 and at 6 for x = 60.
    OpenTerrain(101, 101, [](int c, int) { return float(c) / 10; });
    CTree* tree = Plant(20, 50);
    EXPECT_FLOAT_EQ(2.0f, tree->GetWorldMatrix()->_43);
    const D3DXVECTOR3 offset = tree->GetCentre() - D3DXVECTOR3(20, 50, 2);
    tree->MoveTo(60, 30);
    EXPECT_FLOAT_EQ(6.0f, tree->GetWorldMatrix()->_43) << "the foot stays on the ground";
    const D3DXVECTOR3 moved = tree->GetCentre() - D3DXVECTOR3(60, 30, 6);
    EXPECT_NEAR(offset.x, moved.x, 1e-4f);
    EXPECT_NEAR(offset.z, moved.z, 1e-4f);
    tree->RotateAndRaise(1.5707963f, 10.0f);
    const D3DXVECTOR3 turned = tree->GetCentre() - D3DXVECTOR3(60, 30, 6);
    // A quarter turn takes (x, y) to (-y, x), so the sphere's centre swings around the foot.
    EXPECT_NEAR(-offset.y, turned.x, 1e-4f);
    EXPECT_NEAR(offset.x, turned.y, 1e-4f);
    EXPECT_NEAR(offset.z, turned.z, 1e-4f) << "the height change is ignored";
    EXPECT_FLOAT_EQ(6.0f, tree->GetWorldMatrix()->_43);
    EXPECT_EQ(3, tree->GetEditFlags());
    EXPECT_EQ(OBJTYPE_TREE, tree->GetType());
}

TEST_F(TreeTest, theMapPlacesEachTreeAndAClickWithinSixteenPixelsHitsIt)
{
    CTree* near = Plant(10, 20);
    CTree* far = Plant(40, 45);
    const int size[2] = {200, 200};
    const float view[4] = {0, 0, 100, 100};
    // Drawing stores each tree's map point, so it has to come before the clicks, and it does so
    // even with a null drawing target. 100 units over 200 pixels is 2 pixels a unit: (10, 20)
    // lands on (20, 40).
    CTree::DrawAllOnMap(nullptr, size, view);
    EXPECT_EQ(20, near->GetMapPoint().x);
    EXPECT_EQ(40, near->GetMapPoint().y);
    EXPECT_EQ(80, far->GetMapPoint().x);
    struct Click {
        POINT pixel;
        bool hit;
    };
    // The limit itself is outside: 15 pixels away hits, while 16 pixels misses along either axis.
    const Click clicks[] = {{{20, 40}, true}, {{35, 40}, true}, {{36, 40}, false}, {{20, 56}, false}};
    for (const Click& c : clicks)
        EXPECT_EQ(c.hit, near->HitTest(&c.pixel, nullptr)) << c.pixel.x << "," << c.pixel.y;
}

} // namespace
