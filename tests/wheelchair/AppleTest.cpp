// Apples and apple trees: how a tree hangs its apples, the apples' kinds,
// the flight to the hand, the nearest apple, and the tree's scene element.
#include "WheelchairFixture.h"

#include "platform/math/Random.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshProperties.h"
#include "wheelchair/Apple.h"
#include "wheelchair/AppleTree.h"

#include <set>

namespace wheelchairtest {
namespace {

using AppleTest = WheelchairTest;

// Row-vector matrices keep the translation in their fourth row, which is the object's place in the
// world. The object must not be null.
D3DXVECTOR3 Position(CGameObject* object)
{
    const D3DXMATRIX& m = *object->GetWorldMatrix();
    return D3DXVECTOR3(m._41, m._42, m._43);
}

TEST_F(AppleTest, everyTreeHangsTwoToFourApplesOnDistinctFramesOfAboutSevenGoodInTen)
{
    // A fixed seed, so that the shares checked at the end do not vary by chance from run to run.
    platform::SRand(58);
    int kinds[3] = {};
    int total = 0;
    for (int i = 0; i < 200; ++i) {
        const D3DXVECTOR3 at(100, 100, 0);
        CAppleTree* tree = CAppleTree::Create(&at);
        ASSERT_NE(nullptr, tree);
        // The count covers every living apple. It is this tree's own only because DeleteAll at the
        // end of each round takes the apples along with the tree.
        const int n = CApple::GetCount();
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 4);
        std::set<std::pair<int, int>> places;
        for (CApple* a = CApple::GetFirst(); a; a = a->GetNextApple()) {
            const D3DXVECTOR3 p = Position(a);
            // Rounded to hundredths, so float noise cannot make one place look like two: 1.234
            // becomes 123. Height is left out, so apples must differ in x or y.
            places.insert({int(std::lround(p.x * 100)), int(std::lround(p.y * 100))});
            ++kinds[a->GetKind()];
        }
        EXPECT_EQ(size_t(n), places.size()) << "two apples on one frame";
        total += n;
        CAppleTree::DeleteAll();
    }
    // With 2 to 4 apples on each of 200 trees, the shares rest on 400 to 800 apples.
    EXPECT_NEAR(0.7, double(kinds[CApple::kGood]) / total, 0.06);
    EXPECT_NEAR(0.2, double(kinds[CApple::kRotten]) / total, 0.05);
    EXPECT_NEAR(0.1, double(kinds[CApple::kGolden]) / total, 0.04);
}

TEST_F(AppleTest, aPickedAppleIsHalfwayAfterAnEighthAndGoneOnTheFirstFrameAfterAQuarter)
{
    const D3DXVECTOR3 at(0, 0, 0);
    CApple* apple = CApple::Create(&at, CApple::kGood);
    // Without a chair the hand is where the apple goes nowhere: use one.
    const D3DXVECTOR3 chairAt(100, 100, 0);
    CWheelchair* chair = CWheelchair::Create(&chairAt, 0);
    ASSERT_NE(nullptr, chair);
    D3DXVECTOR3 hand;
    chair->GetHandPosition(&hand);
    // Step takes the absolute time, then the frame's length. This one brings the clock to 2.0
    // before the pick, so the flight runs from 2.0 to 2.25.
    Step(2.0f, 0.025f);
    apple->Pick();
    Step(2.125f, 0.125f);
    const D3DXVECTOR3 half = Position(apple);
    chair->GetHandPosition(&hand);
    // The apple set out from the origin, so halfway is simply half the hand's coordinates.
    EXPECT_NEAR(hand.x / 2, half.x, 1e-3f);
    EXPECT_NEAR(hand.y / 2, half.y, 1e-3f);
    // 0.24 s after the pick the apple is still there; at 0.25 s it is gone.
    Step(2.24f, 0.115f);
    EXPECT_EQ(1, CApple::GetCount());
    Step(2.25f, 0.01f);
    EXPECT_EQ(0, CApple::GetCount());
}

TEST_F(AppleTest, theNearestAppleWinsAndTheEarlierOneOnATie)
{
    float d = 0;
    const D3DXVECTOR3 point(10, 10, 10);
    EXPECT_EQ(nullptr, CApple::FindNearest(&point, &d));
    EXPECT_EQ(FLT_MAX, d);
    // Distances 3, 3 and 5: the first two tie, so only the returned pointer shows which one won.
    const D3DXVECTOR3 a(13, 10, 10), b(7, 10, 10), c(10, 10, 15);
    CApple* first = CApple::Create(&a, CApple::kGood);
    CApple::Create(&b, CApple::kRotten);
    CApple::Create(&c, CApple::kGolden);
    EXPECT_EQ(first, CApple::FindNearest(&point, &d));
    EXPECT_FLOAT_EQ(3, d);
}

TEST_F(AppleTest, theTreeElementRoundTripsAndAnUnknownRecordIsReportedAndSkipped)
{
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 40, 50, 0);
    MatrixRotateLocalAxes(&world, 1.0f, 0, 0);
    auto* tree = new CAppleTree(&world, CMeshProperties::GetByMeshName("Apple Tree (small)"));
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(doc.GetDocumentNode(), "Scene", nullptr);
    tree->SaveToFile(&doc, root);
    // The saved tree goes first, so that GetFirst can only find the one loaded. `tree` dangles
    // from here on.
    CAppleTree::DeleteAll();
    XMLNODE element = doc.FindChild(root, "AppleTree");
    CAppleTree::LoadFromFile(&doc, element);
    ASSERT_NE(nullptr, CAppleTree::GetFirst());
    EXPECT_STREQ("Apple Tree (small)", CAppleTree::GetFirst()->GetProperties()->GetMeshName());
    const D3DXMATRIX& m = *CAppleTree::GetFirst()->GetWorldMatrix();
    // Row i / 4, column i % 4: 6 is row 1, column 2.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(world.m[i / 4][i % 4], m.m[i / 4][i % 4], 1e-5f);
    CAppleTree::DeleteAll();
    doc.SetAttribute(element, "PropertiesName", "Pear Tree");
    CAppleTree::LoadFromFile(&doc, element);
    EXPECT_EQ(nullptr, CAppleTree::GetFirst());
    // Fatal, because back() on an empty history is undefined.
    ASSERT_FALSE(platform::MessageBoxService::History().empty());
    EXPECT_EQ("Mesh property not found: Pear Tree\n\nModels\\Pear Tree.smp: it is missing",
              platform::MessageBoxService::History().back().text);
    doc.ReleaseNode(element);
    doc.ReleaseNode(root);
}

} // namespace
} // namespace wheelchairtest
