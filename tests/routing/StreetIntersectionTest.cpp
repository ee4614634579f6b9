/*
 * Checks where streets cross, how the crossings cut them into pieces, and what the queries built
 * on those lists answer. A table of layouts feeds one parameterized test, which makes the streets,
 * rebuilds them all and compares crossings and pieces with the table. The other tests lay out a
 * few streets each and cover deletion, default widths, sequence indices and point queries.
 * Distances run along a street from its start, and the order in which streets are made matters,
 * since it settles ties and the order of results.
 */
#include "StreetFixture.h"

#include <cmath>
#include <map>

namespace {

using namespace routingtest;

// The distance is measured on the street that owns the list, so one meeting can have two values:
// the collinear pair meets at 0 on A and at 10 on B.
struct Crossing {
    const char* other;
    float distance;
};
struct Piece {
    float start, end;
    DWORD flags;
};
struct Expected {
    std::vector<Crossing> crossings;
    std::vector<Piece> pieces;
};
// Streets are made in the order they are listed, which decides who draws a crossing between equal
// widths.
struct LaidStreet {
    const char* name;
    D3DXVECTOR2 start, end;
    float width;
};
// Only the streets named in expected are checked; the merging case leaves out B and D.
struct Case {
    const char* title;
    std::vector<LaidStreet> streets;
    std::map<std::string, Expected> expected;
};

constexpr DWORD C = SUBMESH_CROSSING;
// One street draws a crossing, and the other keeps its piece there but hides it, so the two do not
// lie on top of each other.
constexpr DWORD H = SUBMESH_CROSSING | SUBMESH_HIDDEN;

// A crossing piece reaches half the other street's width to each side and is cut off at the
// street's ends. B, 4 wide and met at 10, takes 8 to 12 of A. In the T, 9 to 11 stops at B's end,
// 10. In the merging case D would take 13.5 to 17.5, but B already holds up to 17, so only 17 to
// 17.5 is left.
const Case kCases[] = {
    {"an X: the wider street draws the crossing",
     {{"A", {0, 0}, {20, 0}, 2}, {"B", {10, -10}, {10, 10}, 4}},
     {{"A", {{{"B", 10}}, {{0, 8, 0}, {8, 12, H}, {12, 20, 0}}}},
      {"B", {{{"A", 10}}, {{0, 9, 0}, {9, 11, C}, {11, 20, 0}}}}}},
    {"an X of equal widths: the later street hides its piece",
     {{"A", {0, 0}, {20, 0}, 2}, {"B", {10, -10}, {10, 10}, 2}},
     {{"A", {{{"B", 10}}, {{0, 9, 0}, {9, 11, C}, {11, 20, 0}}}},
      {"B", {{{"A", 10}}, {{0, 9, 0}, {9, 11, H}, {11, 20, 0}}}}}},
    {"a T: the ending street's crossing runs to its end",
     {{"A", {0, 0}, {20, 0}, 2}, {"B", {10, -10}, {10, 0}, 2}},
     {{"A", {{{"B", 10}}, {{0, 9, 0}, {9, 11, C}, {11, 20, 0}}}},
      {"B", {{{"A", 10}}, {{0, 9, 0}, {9, 10, H}}}}}},
    {"collinear streets overlapping at the start meet at distance 0",
     {{"A", {0, 0}, {20, 0}, 2}, {"B", {-5, 0}, {5, 0}, 2}},
     {{"A", {{{"B", 0}}, {{0, 1, C}, {1, 20, 0}}}}, {"B", {{{"A", 10}}, {{0, 9, 0}, {9, 10, H}}}}}},
    {"a street of no length crosses nothing and has no pieces",
     {{"A", {0, 0}, {20, 0}, 2}, {"Z", {10, 0}, {10, 0}, 2}},
     {{"A", {{}, {{0, 20, 0}}}}, {"Z", {{}, {}}}}},
    {"near-coincident crossings merge instead of overlapping",
     {{"A", {0, 0}, {30, 0}, 2}, {"B", {15, -10}, {15, 10}, 4}, {"D", {15.5f, -10}, {15.5f, 10}, 4}},
     {{"A", {{{"B", 15}, {"D", 15.5f}}, {{0, 13, 0}, {13, 17, H}, {17, 17.5f, H}, {17.5f, 30, 0}}}}}},
    {"a street beside another, not reaching it, crosses nothing",
     {{"A", {0, 0}, {20, 0}, 2}, {"B", {25, -10}, {25, 10}, 2}},
     {{"A", {{}, {{0, 20, 0}}}}, {"B", {{}, {{0, 20, 0}}}}}},
};

// GoogleTest finds this by its argument's type, so it has to stay in the namespace of Case.
// Failures then show the title instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }

// Each layout runs as a test of its own, with the fixture's clearing in between, so streets of one
// never cross those of the next.
class StreetIntersectionTest : public StreetTest, public testing::WithParamInterface<Case> {};

TEST_P(StreetIntersectionTest, listsTheCrossingsAndCutsThePieces)
{
    const Case& c = GetParam();
    std::map<std::string, CStreet*> streets;
    std::map<const CStreet*, std::string> names;
    for (const LaidStreet& laid : c.streets) {
        streets[laid.name] = new CStreet(&laid.start, &laid.end, laid.width, laid.name);
        names[streets[laid.name]] = laid.name;
    }
    // As a scene load does: every street cut with the final crossings.
    CStreet::RebuildAll();
    for (const auto& [name, expected] : c.expected) {
        SCOPED_TRACE(name);
        const CStreet* street = streets[name];
        // A wrong count ends the test here, before the loop indexes the street's array by the
        // expected size.
        ASSERT_EQ(int(expected.crossings.size()), street->GetIntersectionCount());
        for (size_t i = 0; i < expected.crossings.size(); ++i) {
            // A pointer to a street outside the layout looks up as an empty name, and so fails the
            // comparison.
            EXPECT_EQ(expected.crossings[i].other, names[street->GetIntersections()[i].pStreet]);
            EXPECT_NEAR(expected.crossings[i].distance, street->GetIntersections()[i].fDistance, 1e-4);
        }
        ASSERT_EQ(int(expected.pieces.size()), street->GetSubMeshCount());
        for (size_t k = 0; k < expected.pieces.size(); ++k) {
            const SUBMESH& piece = street->GetSubMeshes()[k];
            EXPECT_NEAR(expected.pieces[k].start, piece.fStart, 1e-4) << k;
            EXPECT_NEAR(expected.pieces[k].end, piece.fEnd, 1e-4) << k;
            EXPECT_EQ(expected.pieces[k].flags, piece.dwFlags) << k;
            EXPECT_LT(piece.fStart, piece.fEnd) << k;
        }
    }
}

// The titles contain blanks and colons, which test names may not, so the index names the case.
INSTANTIATE_TEST_SUITE_P(Layouts, StreetIntersectionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST_F(StreetTest, deletingAStreetTakesItOutOfTheOthersLists)
{
    CStreet* a = Street(0, 0, 20, 0);
    CStreet* b = Street(10, -10, 10, 10);
    CStreet* d = Street(15, -10, 15, 10);
    // Making a street enters it in the lists of those it crosses at once, without RebuildAll.
    ASSERT_EQ(2, a->GetIntersectionCount());
    delete b;
    ASSERT_EQ(1, a->GetIntersectionCount());
    // The entry for d moves up from index 1 to fill the gap.
    EXPECT_EQ(d, a->GetIntersections()[0].pStreet);
    EXPECT_EQ(2, CStreet::GetStreetCount());
}

TEST_F(StreetTest, aWidthOfZeroTakesTheLastWidthUsed)
{
    CStreet::DeleteAll();
    const float first = Street(0, 0, 10, 0, 0)->GetWidth();
    Street(0, 5, 10, 5, 3.5f);
    EXPECT_FLOAT_EQ(3.5f, Street(0, 9, 10, 9, 0)->GetWidth());
    // A negative width counts as none given, just like zero.
    EXPECT_FLOAT_EQ(3.5f, Street(0, 9, 10, 9, -1)->GetWidth());
    // The very first street of a run gets 2.0; a later run starts from
    // whatever was used last.
    EXPECT_GT(first, 0.0f);
}

TEST_F(StreetTest, sequenceIndicesFollowTheLastStreetAndAreNeverRenumbered)
{
    CStreet* a = Street(0, 0, 10, 0);
    CStreet* b = Street(0, 5, 10, 5);
    delete a;
    CStreet* c = Street(0, 9, 10, 9);
    // The new index is one above that of the last street, not the number of streets: with a gone,
    // b keeps 1 and c gets 2. Once the list is empty, counting starts at 0 again.
    EXPECT_EQ(b->GetSequenceIndex() + 1, c->GetSequenceIndex());
    delete b;
    delete c;
    EXPECT_EQ(0, Street(0, 0, 10, 0)->GetSequenceIndex());
}

TEST_F(StreetTest, queriesOfIntersectionsAnswerOutOfRangeIndicesSafely)
{
    CStreet* a = Street(0, 0, 20, 0, 2);
    CStreet* b = Street(10, -10, 10, 10, 4);
    EXPECT_EQ(D3DXVECTOR2(10, 0), a->GetIntersectionPoint(0));
    // This is the width of the street that crosses, 4, not a's own 2.
    EXPECT_FLOAT_EQ(4, a->GetIntersectionWidth(0));
    CStreet* other = nullptr;
    int count = 0;
    EXPECT_EQ(0, a->FindReverseIntersection(0, &other, &count));
    EXPECT_EQ(b, other);
    EXPECT_EQ(1, count);
    // Below the range, one past the single crossing, and far beyond it.
    for (int i : {-1, 1, 7}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(D3DXVECTOR2(0, 0), a->GetIntersectionPoint(i));
        EXPECT_EQ(0, a->GetIntersectionWidth(i));
        // Starts as a so that a write through the pointer would show; a bad index must leave it
        // alone.
        CStreet* untouched = a;
        EXPECT_EQ(-1, a->FindReverseIntersection(i, &untouched, nullptr));
        EXPECT_EQ(a, untouched);
    }
}

TEST_F(StreetTest, pointsInsideTheWholeStreetOrBetweenTwoCrossings)
{
    CStreet* a = Street(0, 0, 40, 0, 4);
    Street(10, -10, 10, 10);
    Street(30, -10, 30, 10);
    // Indices of -1 ask about the whole street; otherwise i and j name two crossings, in either
    // order. The edges count as inside: (0, 2) is exactly half the width out, and (10, -2) lies
    // right at the first crossing.
    struct {
        D3DXVECTOR2 point;
        int i, j;
        bool inside;
    } cases[] = {
        {{20, 1}, -1, -1, true},  {{0, 2}, -1, -1, true},    {{40.01f, 0}, -1, -1, false},
        {{20, 2.01f}, -1, -1, false}, {{20, 0}, 0, 1, true}, {{20, 0}, 1, 0, true},
        {{5, 0}, 0, 1, false},    {{10, -2}, 0, 1, true},    {{35, 0}, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " " << c.i << "," << c.j);
        EXPECT_EQ(c.inside, a->IsPointInside(&c.point, c.i, c.j));
    }
}

TEST_F(StreetTest, nearPointsReachAMarginBeyondTheStreet)
{
    CStreet* a = Street(0, 0, 10, 0, 2);
    struct {
        // The margin of 3 is added to the ends and to the half width of 1, so the reach is 3 past
        // an end and 4 sideways. Here the limit itself is outside.
        D3DXVECTOR2 point;
        bool near;
    } cases[] = {{{-2.9f, 0}, true}, {{-3, 0}, false}, {{12.9f, 0}, true}, {{5, 3.9f}, true}, {{5, 4}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(c.near, a->IsNearPoint(&c.point, 3));
    }
}

TEST_F(StreetTest, connectedStreetsComeInListOrderAndLeaveOutTheUnreached)
{
    CStreet* far = Street(100, 100, 120, 100);
    CStreet* a = Street(0, 0, 20, 0);
    CStreet* b = Street(10, -10, 10, 10);
    CStreet* c = Street(0, 8, 20, 8);
    std::vector<CStreet*> connected;
    // Street c meets only b, so a is reached through b. The result follows the order of creation
    // and includes the street asked about, which is why far alone gives 1.
    EXPECT_EQ(3, CStreet::GetConnectedStreets(c, &connected));
    EXPECT_EQ((std::vector<CStreet*>{a, b, c}), connected);
    EXPECT_EQ(1, CStreet::GetConnectedStreets(far, &connected));
}

} // namespace
