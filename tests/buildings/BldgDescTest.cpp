// Building descriptions: the "BldgDesc" file form, the derived heights and
// fitting a hand-edited wall to its side.
#include "buildings/BldgDesc.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

// A description in which no field keeps its default, with openings of all
// three kinds spread over the walls.
BldgDesc Distinctive()
{
    // The floats rise from 1.25 in steps of a half, which binary holds exactly and a few decimals
    // write out in full, so the tests can compare them without a tolerance.
    BldgDesc d;
    float f = 1.25f;
    int n = 3;
    // Both counters step before they return, so the first float handed out is 1.75 and the first
    // int is 4. No counter gives the same value twice, so two fields swapped on saving or loading
    // show up as a difference.
    auto nextF = [&] { return f += 0.5f; };
    auto nextI = [&] { return n += 1; };
    // The comma operator fixes the order of the calls: Xdim gets 1.75, Ydim 2.25, Zdim 2.75 and
    // WallHeight 3.25.
    d.Xdim = nextF(), d.Ydim = nextF(), d.Zdim = nextF(), d.WallHeight = nextF();
    d.Flags = 0x20000 | 0x80 | 0x20;
    d.Stories = nextI(), d.WallTex = nextI(), d.WallColor = nextI(), d.RoofTex = nextI(), d.RoofColor = nextI();
    d.DoorTex = nextI(), d.DoorColor = nextI(), d.XdoorRepeat = nextI(), d.YdoorRepeat = nextI();
    d.GrndFloorHeight = nextF(), d.GrndFloorThickness = nextF();
    d.WindowTex = nextI(), d.WindowColor = nextI(), d.XwindowRepeat = nextI(), d.YwindowRepeat = nextI();
    d.UpperFloorHeight = nextF(), d.WindowWidthFactor = nextF(), d.WindowHeightFactor = nextF();
    d.WindowVertOffset = nextF();
    d.CorniceTex = nextI(), d.CorniceColor = nextI(), d.XcorniceRepeat = nextI(), d.YcorniceRepeat = nextI();
    d.CorniceHeight = nextF(), d.DomeTex = nextI(), d.DomeDiameterFactor = nextF(), d.DomeHeightFactor = nextF();
    d.DomeStyle = nextI(), d.AwningTex = nextI(), d.AwningAngle = nextF(), d.AwningWidth = nextF();
    d.BalconyFloorTex = nextI(), d.BalconyColor = nextI(), d.BalconyWidth = nextF();
    // The -1 has all bits set, so a mask must also survive the file as a negative number.
    d.DoorMaskPosX = 0x5, d.DoorMaskNegX = 0x6, d.DoorMaskPosY = 0x7, d.DoorMaskNegY = -1;
    d.WindowMaskPosX = 0x9, d.WindowMaskNegX = 0xA, d.WindowMaskPosY = 0xB, d.WindowMaskNegY = 0xC;
    // Wall w gets w openings, so the four walls cover none, one and several. Other tests rely on
    // wall 0 having none and wall 3 having three.
    for (int w = 0; w < 4; ++w) {
        BldgWall& wall = d.Walls[w];
        wall.Xmin = -2.5f - float(w), wall.Xmax = 2.5f + float(w), wall.Ymin = -1.5f, wall.Ymax = 1.75f;
        wall.Texture = w + 1, wall.Color = w + 2, wall.Thickness = 0.0625f * float(w + 1);
        wall.XRepeat = w + 3, wall.YRepeat = w + 4;
        // The array ends with each pass while the wall is read long after, so SetOpenings has to
        // leave the wall with openings of its own.
        BldgOpening openings[3];
        for (int i = 0; i < w; ++i) {
            openings[i].Flags = i + 1;
            openings[i].Xmin = -1.0f + 0.125f * float(i), openings[i].Xmax = 0.5f + float(i);
            openings[i].Ymin = -0.75f, openings[i].Ymax = 0.25f * float(i);
            openings[i].Texture = 7 + i, openings[i].Color = 9 + i;
        }
        wall.SetOpenings(openings, w);
    }
    return d;
}

void ExpectSameOpening(const BldgOpening& a, const BldgOpening& b)
{
    EXPECT_EQ(a.Flags, b.Flags);
    EXPECT_EQ(a.Xmin, b.Xmin);
    EXPECT_EQ(a.Xmax, b.Xmax);
    EXPECT_EQ(a.Ymin, b.Ymin);
    EXPECT_EQ(a.Ymax, b.Ymax);
    EXPECT_EQ(a.Texture, b.Texture);
    EXPECT_EQ(a.Color, b.Color);
}

void ExpectSameWall(const BldgWall& a, const BldgWall& b)
{
    EXPECT_EQ(a.Flags, b.Flags);
    EXPECT_EQ(a.Xmin, b.Xmin);
    EXPECT_EQ(a.Xmax, b.Xmax);
    EXPECT_EQ(a.Ymin, b.Ymin);
    EXPECT_EQ(a.Ymax, b.Ymax);
    EXPECT_EQ(a.Texture, b.Texture);
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(a.Thickness, b.Thickness);
    EXPECT_EQ(a.XRepeat, b.XRepeat);
    EXPECT_EQ(a.YRepeat, b.YRepeat);
    // This has to stop the function, because the loop below would otherwise read past the shorter
    // array.
    ASSERT_EQ(a.nOpenings, b.nOpenings);
    for (int i = 0; i < a.nOpenings; ++i)
        ExpectSameOpening(a.pOpenings[i], b.pOpenings[i]);
}

// Every scalar field, compared word by word: the scalars come before
// the walls, which are compared one by one.
void ExpectSameDesc(const BldgDesc& a, const BldgDesc& b)
{
    // The compared range ends with WindowMaskNegY, the last scalar before the walls. A scalar
    // added behind it would go unchecked unless this line names the new last one.
    const size_t scalars = offsetof(BldgDesc, WindowMaskNegY) + sizeof(int);
    // Reading the fields as 32-bit words needs each scalar to be four bytes with no gaps. It also
    // compares bits and not values, so 0.0 and -0.0 would differ. The number in a failure counts
    // words from the start of the description.
    const auto* pa = reinterpret_cast<const std::uint32_t*>(&a);
    const auto* pb = reinterpret_cast<const std::uint32_t*>(&b);
    for (size_t i = 0; i < scalars / 4; ++i)
        EXPECT_EQ(pa[i], pb[i]) << "field " << i;
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE(w);
        ExpectSameWall(a.Walls[w], b.Walls[w]);
    }
}

HRESULT LoadText(CXmlDocument& doc, const char* xml)
{
    // The folder lasts only as long as this function, so the document has to be read completely by
    // Load.
    testsupport::TempFolder folder;
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(folder.File("desc.xml")) << xml;
    return doc.Load(folder.File("desc.xml").c_str());
}

BldgDesc ReadBack(const char* xml)
{
    CXmlDocument doc;
    // An ASSERT cannot be used in a function that returns a value, so a failed load is recorded
    // here and the function carries on.
    EXPECT_EQ(S_OK, LoadText(doc, xml));
    XMLNODE root = doc.GetRootElement();
    // Load starts from a description with its defaults, so a zero found afterwards was put there
    // by Load.
    BldgDesc d;
    d.Load(&doc, root);
    // A node handed out by the document is released by the one who asked for it.
    doc.ReleaseNode(root);
    return d;
}

} // namespace

TEST(BldgDescTest, SavedAndReadBackEveryFieldWallAndOpeningIsKept)
{
    const BldgDesc original = Distinctive();
    CXmlDocument doc;
    // The description goes into a document in memory and is read from the same one, with no file
    // in between.
    original.Save(&doc, doc.GetDocumentNode());
    XMLNODE root = doc.GetRootElement();
    char name[32] = "";
    doc.CopyNodeName(root, name, sizeof name);
    EXPECT_STREQ("BldgDesc", name);
    // The walls are written +X, -X, +Y, -Y: their opening counts are 0 to 3.
    XMLNODE wall = doc.FindChild(root, nullptr);
    for (int w = 0; w < 4; ++w) {
        doc.CopyNodeName(wall, name, sizeof name);
        EXPECT_STREQ("Wall", name);
        EXPECT_EQ(w, doc.GetChildCount(wall));
        // The next wall is fetched while the current node is still held, since the search starts
        // from it.
        XMLNODE next = doc.GetNextSibling(wall);
        doc.ReleaseNode(wall);
        wall = next;
    }
    BldgDesc read;
    read.Load(&doc, root);
    doc.ReleaseNode(root);
    ExpectSameDesc(original, read);
}

TEST(BldgDescTest, CopiesOwnTheirOpenings)
{
    BldgDesc copy;
    {
        const BldgDesc original = Distinctive();
        // The copy exists already, so this tests assignment and not the copy constructor.
        copy = original;
        EXPECT_NE(original.Walls[3].pOpenings, copy.Walls[3].pOpenings);
    }
    // The original is gone by now. A copy that shared its array would read freed memory here; the
    // 9 below is the colour given to the first opening of each wall.
    ASSERT_EQ(3, copy.Walls[3].nOpenings);
    EXPECT_EQ(9, copy.Walls[3].pOpenings[0].Color);
    // A wall without openings holds a null pointer and not an empty array.
    EXPECT_EQ(nullptr, copy.Walls[0].pOpenings);
}

TEST(BldgDescTest, MissingAttributesReadAsZeroNotAsDefaults)
{
    // The four empty Wall elements matter: a wall with an element has its missing attributes read
    // as zero, while a wall with no element keeps its defaults, such as a thickness of 0.01.
    const BldgDesc d = ReadBack("<BldgDesc Xdim=\"3\"><Wall/><Wall/><Wall/><Wall/></BldgDesc>");
    EXPECT_EQ(3.0f, d.Xdim);
    EXPECT_EQ(0, d.Stories);
    EXPECT_EQ(0, d.XdoorRepeat);
    EXPECT_EQ(0.0f, d.Ydim);
    EXPECT_EQ(0, d.DoorMaskPosX);
    EXPECT_EQ(0.0f, d.Walls[0].Thickness);
    EXPECT_EQ(0, d.Walls[0].XRepeat);
}

TEST(BldgDescTest, WallChildrenAreOpeningsWhateverTheirNames)
{
    // Walls and openings are told apart by depth and order alone. W1 and W4 are the first and
    // fourth wall, and the children of W1 become openings 0, 1 and 2 in the order written.
    const BldgDesc d = ReadBack("<BldgDesc><W1><Hole Flags=\"3\" Xmin=\"-1\"/><Door Flags=\"2\"/><x/></W1>"
                                "<W2/><W3/><W4 Texture=\"5\"/></BldgDesc>");
    ASSERT_EQ(3, d.Walls[0].nOpenings);
    EXPECT_EQ(3, d.Walls[0].pOpenings[0].Flags);
    EXPECT_EQ(-1.0f, d.Walls[0].pOpenings[0].Xmin);
    EXPECT_EQ(2, d.Walls[0].pOpenings[1].Flags);
    EXPECT_EQ(0.0f, d.Walls[0].pOpenings[2].Xmax);
    EXPECT_EQ(5, d.Walls[3].Texture);
}

TEST(BldgDescTest, AnElementWithFewerThanFourWallsLeavesTheRestDefault)
{
    // Loading into a filled description shows that Load resets the walls it finds no element for.
    // Wall 3 starts with three openings, Xmin -5.5 and a thickness of 0.25, and must end with none
    // of them.
    BldgDesc d = Distinctive();
    CXmlDocument doc;
    ASSERT_EQ(S_OK, LoadText(doc, "<BldgDesc><Wall Texture=\"4\"/></BldgDesc>"));
    XMLNODE root = doc.GetRootElement();
    d.Load(&doc, root);
    doc.ReleaseNode(root);
    EXPECT_EQ(4, d.Walls[0].Texture);
    for (int w = 1; w < 4; ++w) {
        EXPECT_EQ(0, d.Walls[w].nOpenings);
        EXPECT_EQ(-1.0f, d.Walls[w].Xmin);
        EXPECT_EQ(0.01f, d.Walls[w].Thickness);
    }
}

TEST(BldgDescTest, HeightsFollowStoreysFloorsAndTheCornice)
{
    struct Case {
        int flags;
        float zdim;
    } cases[] = {
        {0, 3.9f},
        {BldgDesc::kCornice, 4.2f},
        {BldgDesc::kCornice | BldgDesc::kParapet, 3.9f},
        {BldgDesc::kCornice | BldgDesc::kParapet | BldgDesc::kRound, 4.2f},
        {BldgDesc::kParapet, 3.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        BldgDesc d;
        // The walls are one ground floor and two upper ones: 1.5 + 2 * 1.2 = 3.9. The cornice adds
        // 0.3 to Zdim alone, and a parapet takes that away again unless the building is round.
        d.Stories = 3, d.UpperFloorHeight = 1.2f, d.GrndFloorHeight = 1.5f, d.CorniceHeight = 0.3f;
        d.Flags = c.flags;
        d.ComputeHeights();
        // The tenths have no exact binary form, so the sums are compared with a tolerance.
        EXPECT_NEAR(3.9f, d.WallHeight, 1e-5f);
        EXPECT_NEAR(c.zdim, d.Zdim, 1e-5f);
    }
}

TEST(BldgDescTest, ResizingAWallScalesItsOpeningsAndThickness)
{
    BldgWall wall;
    BldgOpening window;
    window.Xmin = -0.5f, window.Xmax = 0.5f, window.Ymin = -0.5f, window.Ymax = 0.25f;
    wall.SetOpenings(&window, 1);
    // The default wall is 2 by 2 about the origin, so x grows by 3 and y by 1.5. The opening's
    // -0.5 becomes -1.5 in x and -0.75 in y, and the thickness grows by the mean of the two
    // factors: 0.01 * 2.25 = 0.0225.
    wall.Resize(6, 3);
    EXPECT_EQ(-3.0f, wall.Xmin);
    EXPECT_EQ(3.0f, wall.Xmax);
    EXPECT_EQ(-1.5f, wall.Ymin);
    EXPECT_EQ(1.5f, wall.Ymax);
    EXPECT_NEAR(0.0225f, wall.Thickness, 1e-7f);
    EXPECT_EQ(-1.5f, wall.pOpenings[0].Xmin);
    EXPECT_EQ(1.5f, wall.pOpenings[0].Xmax);
    EXPECT_EQ(-0.75f, wall.pOpenings[0].Ymin);
    EXPECT_EQ(0.375f, wall.pOpenings[0].Ymax);
    // Fitting it to the size it has leaves the openings alone.
    wall.pOpenings[0].Xmin = -1.25f;
    wall.Resize(6, 3);
    EXPECT_EQ(-1.25f, wall.pOpenings[0].Xmin);
    EXPECT_EQ(0.375f, wall.pOpenings[0].Ymax);
    EXPECT_NEAR(0.0225f, wall.Thickness, 1e-7f);
}

// What the Structure page lets a user set comes back from the file as set,
// at both ends of every counter.
TEST(BldgDescTest, CountsAtTheStructurePagesLimitsComeBackFromTheFile)
{
    // Pointers to members let one table drive the setting, the saving and the check of each
    // counter.
    const struct {
        int BldgDesc::*count;
        int least;
        int most;
    } counters[] = {{&BldgDesc::Stories, 1, 10},          {&BldgDesc::XdoorRepeat, 1, 32},
                    {&BldgDesc::YdoorRepeat, 1, 32},      {&BldgDesc::XwindowRepeat, 1, 32},
                    {&BldgDesc::YwindowRepeat, 1, 32},    {&BldgDesc::XcorniceRepeat, 1, 400},
                    {&BldgDesc::YcorniceRepeat, 1, 400}};
    // All counters take their least value in the first round and their greatest in the second,
    // each time with a fresh document.
    for (bool most : {false, true}) {
        BldgDesc d;
        for (const auto& c : counters)
            d.*c.count = most ? c.most : c.least;
        CXmlDocument doc;
        d.Save(&doc, doc.GetDocumentNode());
        XMLNODE root = doc.GetRootElement();
        BldgDesc read;
        read.Load(&doc, root);
        doc.ReleaseNode(root);
        for (const auto& c : counters)
            EXPECT_EQ(d.*c.count, read.*c.count) << (most ? "most " : "least ") << c.least << ".." << c.most;
    }
}

// A wall without its extents has no size to scale from: it takes its side's
// size and its openings stay where they are, all of them finite.
TEST(BldgDescTest, AWallReadWithoutItsExtentsIsFittedWithoutDividingByZero)
{
    const BldgDesc d = ReadBack("<BldgDesc><Wall Thickness=\"0.02\"><Opening Flags=\"1\" Xmin=\"-0.5\" Xmax=\"0.5\" "
                                "Ymin=\"-0.25\" Ymax=\"0.25\"/></Wall><Wall/><Wall/><Wall/></BldgDesc>");
    // The description is const, so the wall is resized as a copy.
    BldgWall wall = d.Walls[0];
    // The extents were read as zero, so a scale would be 6 / 0 in x and 3 / 0 in y. Resize sets
    // the extents and leaves the openings and the thickness as read.
    wall.Resize(6, 3);
    EXPECT_EQ(-3.0f, wall.Xmin);
    EXPECT_EQ(3.0f, wall.Xmax);
    EXPECT_EQ(-1.5f, wall.Ymin);
    EXPECT_EQ(1.5f, wall.Ymax);
    EXPECT_EQ(0.02f, wall.Thickness);
    ASSERT_EQ(1, wall.nOpenings);
    EXPECT_EQ(-0.5f, wall.pOpenings[0].Xmin);
    EXPECT_EQ(0.5f, wall.pOpenings[0].Xmax);
    EXPECT_EQ(-0.25f, wall.pOpenings[0].Ymin);
    EXPECT_EQ(0.25f, wall.pOpenings[0].Ymax);
    // Fitted once, it scales as any other wall from then on.
    wall.Resize(12, 3);
    // Only x has changed, from 6 to 12, so -0.5 doubles to -1. The thickness takes the mean of the
    // factors 2 and 1: 0.02 * 1.5 = 0.03.
    EXPECT_EQ(-1.0f, wall.pOpenings[0].Xmin);
    EXPECT_FLOAT_EQ(0.03f, wall.Thickness);
}
