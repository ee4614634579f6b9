// Damaged building files: a description of absurd sizes and counts, and an
// atlas description that does not read.
#include "buildings/BuildingFixture.h"
#include "buildings/BuildingMeshWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Feeds broken files to the building code and checks that the harm stays contained. A description
// is written to disk and read through CXmlDocument, and its bad numbers have to come back as
// defaults so that the mesh stays small. An atlas file that is cut short or absent has to end the
// process with the message that fits.
BldgDesc ReadDescription(const std::string& xml)
{
    CXmlDocument doc;
    const std::string path = "description.xml"; // in the fixture's folder
    std::ofstream(path) << xml;
    EXPECT_EQ(S_OK, doc.Load(path.c_str()));
    XMLNODE root = doc.GetRootElement();
    BldgDesc d;
    d.Load(&doc, root);
    doc.ReleaseNode(root);
    return d;
}

using DamagedBuildingTest = buildingtest::BuildingFixture;

} // namespace

TEST_F(DamagedBuildingTest, sizesAndCountsNoBuildingCanHaveReadAsTheDefaultsAndTheMeshIsSmall)
{
    new CBuilding(0, 0, BldgDesc()); // reads the atlas, freed with the last building
    BldgDesc d = ReadDescription("<BldgDesc XdoorRepeat=\"1000000000\" YdoorRepeat=\"-4\" Stories=\"2147483647\" "
                                 "Xdim=\"1e30\" Ydim=\"nan\" XwindowRepeat=\"3\" YwindowRepeat=\"2\" "
                                 "UpperFloorHeight=\"inf\" GrndFloorHeight=\"2\"><Wall/><Wall/><Wall/><Wall/></BldgDesc>");
    const BldgDesc defaults;
    // Values are replaced one by one: too large, negative and not finite ones each fall back to
    // their own default, while their sound neighbours stay.
    EXPECT_EQ(defaults.XdoorRepeat, d.XdoorRepeat);
    EXPECT_EQ(defaults.YdoorRepeat, d.YdoorRepeat);
    EXPECT_EQ(defaults.Stories, d.Stories);
    EXPECT_EQ(defaults.Xdim, d.Xdim);
    EXPECT_EQ(defaults.Ydim, d.Ydim);
    EXPECT_EQ(defaults.UpperFloorHeight, d.UpperFloorHeight);
    // What is sound is kept.
    EXPECT_EQ(3, d.XwindowRepeat);
    EXPECT_EQ(2.0f, d.GrndFloorHeight);

    CBuildingMeshWriter counter;
    CBuilding::GenerateMesh(d, counter);
    EXPECT_LT(counter.GetVertexCount(), 10000);
}

TEST_F(DamagedBuildingTest, aDamagedAtlasDescriptionIsSaidToBeUnreadableNotMissing)
{
    // In this style the child process runs the test again from its start, so it writes or removes
    // the file itself before it loads.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    auto loadWithBoxesOnStandardError = [] {
        // EXPECT_EXIT matches what the child prints on standard error, so the text of the boxes
        // has to be sent there.
        platform::MessageBoxService::SetLogSink(
            [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
        CBuilding::LoadTextureSpecs();
    };
    std::ofstream("BuildingTextures.xml", std::ios::binary | std::ios::trunc) << "<Atlas Width=\"256\"><Door";
    EXPECT_EXIT(loadWithBoxesOnStandardError(), testing::ExitedWithCode(1), "Can't read BuildingTextures.xml");
    std::filesystem::remove("BuildingTextures.xml");
    EXPECT_EXIT(loadWithBoxesOnStandardError(), testing::ExitedWithCode(1), "Can't find BuildingTextures.xml");
}
