/*
 * Checks a convoy manifest from its .cvy file to the vehicles it puts on a route: loading,
 * refusing bad files, finding by name, launching and saving. Tests write raw text into the
 * "Convoy" folder, LoadAll turns it into a global linked list, and DeleteAll empties that list and
 * writes back what was edited. The list and the log are shared state, so a test empties the log
 * just before the call whose lines it looks for, and the fixture's TearDown deletes manifests that
 * are left.
 */
#include "ConvoyFixture.h"

#include "support/LogLines.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using namespace routingtest;

// Registers a street truck and a driven vehicle before each test, because members in a file are
// matched by name to records that already exist: "TestTruck" finds the record made from
// TestTruck.x.
class ConvoyManifestTest : public ConvoyTest {
protected:
    void SetUp() override
    {
        // The base goes first: it sets up the device and model folder that the records need.
        ConvoyTest::SetUp();
        m_truck = TruckRecord("TestTruck.x");
        m_driven = DrivenRecord();
    }
    // A file in the working folder's "Convoy" folder.
    static void WriteManifest(const std::string& name, const std::string& text)
    {
        // An existing folder is no error here, so a test can write several files in a row.
        std::filesystem::create_directory("Convoy");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // LoadAll reads it. Binary mode keeps the bytes exact for later comparison.
        std::ofstream("Convoy/" + name, std::ios::binary) << text;
    }
    static std::string ReadManifest(const std::string& name)
    {
        // A file that can't be opened reads as an empty string, so a search in it fails instead of
        // throwing.
        std::ifstream in("Convoy/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Logged(const std::string& line)
    {
        const std::vector<std::string> lines = testsupport::LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static bool LoggedStart(const std::string& start)
    {
        const std::vector<std::string> lines = testsupport::LogLines();
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (CConvoyManifest* p = CConvoyManifest::GetFirst(); p; p = p->GetNext())
            names.push_back(p->GetName());
        return names;
    }
    // Sets the record alone; the type stays as CONVOYMEMBER constructs it, and the round trip test
    // expects it to read back as kMesh.
    static CONVOYMEMBER Member(CMeshProperties* record)
    {
        CONVOYMEMBER member;
        member.pProperties = record;
        return member;
    }

    CMeshProperties* m_truck = nullptr;
    CMeshProperties* m_driven = nullptr;
};

TEST_F(ConvoyManifestTest, withoutAnyFileThereIsTheDefaultManifest)
{
    // The first pass has no folder, the second an empty one; both must give the same default.
    for (bool folder : {false, true}) {
        if (folder)
            std::filesystem::create_directory("Convoy");
        CConvoyManifest* head = CConvoyManifest::LoadAll();
        ASSERT_NE(nullptr, head);
        EXPECT_EQ(1, CConvoyManifest::GetCount());
        EXPECT_EQ(head, CConvoyManifest::GetCurrent());
        EXPECT_STREQ("Convoy", head->GetName());
        EXPECT_FLOAT_EQ(1.125f, head->GetSpeed());
        EXPECT_FLOAT_EQ(6.0f, head->GetSpacing());
        EXPECT_EQ(0, head->GetMemberCount());
        EXPECT_TRUE(head->IsValid());
        CMission* mission = MissionThrough({{10, 10}, {60, 10}});
        CPathFollower* follower = head->Launch(mission);
        ASSERT_NE(nullptr, follower);
        EXPECT_EQ(nullptr, follower->GetFirstChild(-1));
        // With no members there is no truck whose release would delete the follower, so the test
        // does it. Deleting the head as well lets the second pass start from an empty list.
        delete follower;
        delete head;
    }
}

TEST_F(ConvoyManifestTest, aBadFileDropsOnlyItsOwnManifest)
{
    const std::string header = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n";
    // Read in name order; the root's name does not matter, nor the members'.
    WriteManifest("Beta.cvy", header + "<Caravan Spacing=\"8\" Flags=\"5\"><M Type=\"1\" Name=\"TestTruck\"/>"
                                       "<Member Type=\"1\" Name=\"testtruck\"/></Caravan>");
    WriteManifest("Alpha.cvy", header + "<Convoy Speed=\"2.5\"><Member Type=\"1\" Name=\"Driven\"/></Convoy>");
    // The first member is good, yet the one unknown name drops the whole manifest.
    WriteManifest("Unknown.cvy", header + "<Convoy Speed=\"2\"><Member Type=\"1\" Name=\"TestTruck\"/>"
                                          "<Member Type=\"1\" Name=\"Nobody\"/></Convoy>");
    WriteManifest("Walker.cvy", header + "<Convoy Speed=\"2\"><Member Type=\"0\" Name=\"Tiny\"/></Convoy>");
    WriteManifest("Broken.cvy", header + "<Convoy Speed=\"2\"><Member");
    WriteManifest("Rootless.cvy", header + "<!-- nothing -->\n");
    // Characters XML cannot hold, as character references.
    WriteManifest("Escape.cvy", header + "<Convoy Speed=\"2\" Note=\"&#27;[0m\"/>");
    WriteManifest("Bell.cvy", header + "<Convoy Speed=\"2\">&#7;</Convoy>");
    // The extension decides what is loaded: this file adds no name to the list.
    WriteManifest("notes.txt", "not a manifest");
    testsupport::StartEmptyLog();
    CConvoyManifest::LoadAll();
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta"}), Names());
    CConvoyManifest* beta = CConvoyManifest::FindByName("beta");
    ASSERT_NE(nullptr, beta);
    // The default manifest's 1.125 is not used for a file that lacks the attribute.
    EXPECT_FLOAT_EQ(0, beta->GetSpeed()) << "Speed missing";
    EXPECT_FLOAT_EQ(8, beta->GetSpacing());
    EXPECT_EQ(5u, beta->GetFlags());
    ASSERT_EQ(2, beta->GetMemberCount());
    // The second entry was spelled "testtruck", so records are found without regard to case, and a
    // repeated record stays as two members.
    EXPECT_EQ(m_truck, beta->GetMember(1).pProperties);
    EXPECT_TRUE(Logged("Can't find properties for \"Nobody\" in convoy manifest \"Convoy\\Unknown.cvy\""));
    EXPECT_TRUE(Logged("Can't find properties for \"Tiny\" in convoy manifest \"Convoy\\Walker.cvy\""));
    // Each refused with the parser's reason.
    EXPECT_TRUE(LoggedStart("ERROR: Failed to open convoy manifest \"Convoy\\Broken.cvy\": it is not well-formed XML"));
    // A document without a root element does not even parse.
    EXPECT_TRUE(LoggedStart("ERROR: Failed to open convoy manifest \"Convoy\\Rootless.cvy\": it is not well-formed XML"));
    EXPECT_TRUE(LoggedStart("ERROR: Failed to open convoy manifest \"Convoy\\Escape.cvy\": it is not well-formed XML"))
        << testing::PrintToString(testsupport::LogLines());
    EXPECT_TRUE(LoggedStart("ERROR: Failed to open convoy manifest \"Convoy\\Bell.cvy\": it is not well-formed XML"));
    // Dropped manifests are not written back: their files stay as they were.
    CConvoyManifest::DeleteAll();
    EXPECT_EQ(header + "<Convoy Speed=\"2\"><Member", ReadManifest("Broken.cvy"));
}

TEST_F(ConvoyManifestTest, onlyAManifestThatChangedIsWrittenAtExit)
{
    // Saving fails without the folder, so it must exist for the absent file below to prove that no
    // write was wanted.
    std::filesystem::create_directory("Convoy");
    // Nothing loads: the default manifest stands in, and is no file.
    CConvoyManifest::LoadAll();
    CConvoyManifest::DeleteAll();
    EXPECT_FALSE(std::filesystem::exists("Convoy/Convoy.cvy"));
    CConvoyManifest::LoadAll()->SetSpeed(3);
    CConvoyManifest::DeleteAll();
    EXPECT_NE(std::string::npos, ReadManifest("Convoy.cvy").find("Speed=\"3\"")) << "edited, it is written";
    // Left in place, this file would be loaded along with the two below.
    std::filesystem::remove("Convoy/Convoy.cvy");

    // Written by hand: the program would write it otherwise.
    const std::string kept = "<Convoy  Speed=\"2\" ><Member Type=\"1\" Name=\"TestTruck\"/></Convoy>\n";
    WriteManifest("Kept.cvy", kept);
    WriteManifest("Edited.cvy", kept);
    CConvoyManifest::LoadAll();
    // Both files hold the same text, so this setter is the one difference between them.
    CConvoyManifest::FindByName("Edited")->SetSpacing(9);
    CConvoyManifest::DeleteAll();
    EXPECT_EQ(kept, ReadManifest("Kept.cvy"));
    EXPECT_NE(std::string::npos, ReadManifest("Edited.cvy").find("Spacing=\"9\""));
}

TEST_F(ConvoyManifestTest, findingByNameIgnoresCase)
{
    new CConvoyManifest("Trucks", 1.0f);
    new CConvoyManifest("Mixed", 1.0f);
    EXPECT_STREQ("Trucks", CConvoyManifest::FindByName("TRUCKS")->GetName());
    EXPECT_STREQ("Mixed", CConvoyManifest::FindByName("mixed")->GetName());
    // A leading part of a name is not enough; the whole name must match.
    EXPECT_EQ(nullptr, CConvoyManifest::FindByName("Truck"));
    EXPECT_EQ(nullptr, CConvoyManifest::FindByName(nullptr));
}

// The time is cut to whole seconds, with hours shown only when there are some: 75.4 gives 1:15,
// 3725 = 3600 + 120 + 5 gives 1:02:05, and 59.9 gives 0:59 rather than 1:00.
TEST_F(ConvoyManifestTest, aLaunchIsNamedAfterTheManifestAndTheSimulationTime)
{
    auto* manifest = new CConvoyManifest("Trucks", 3.0f);
    CMission* mission = MissionThrough({{10, 10}, {60, 10}});
    struct Case {
        float time;
        const char* name;
    } cases[] = {{75.4f, "Trucks 1:15"}, {3725.0f, "Trucks 1:02:05"}, {59.9f, "Trucks 0:59"}};
    for (const Case& c : cases) {
        // Sets the simulation time that Launch reads, with a frame length of zero.
        CGameObject::FrameMoveAll(c.time, 0, 1);
        CPathFollower* follower = manifest->Launch(mission);
        EXPECT_STREQ(c.name, follower->GetNameText());
        EXPECT_FLOAT_EQ(3.0f, follower->GetBaseSpeed());
        EXPECT_EQ(mission, follower->GetMission());
        delete follower;
    }
}

// Offsets count back from the front by list position: with three entries 5 apart they are 10, 5
// and 0. The refused driven vehicle keeps its place, so the trucks stand at 10 and 0, not 5 and 0.
TEST_F(ConvoyManifestTest, membersStartSpacedBackFromTheFrontAndOnlyTrucksDriveOnStreets)
{
    std::vector<CStreet*> x;
    MakeGrid(3, &x);
    auto* manifest = new CConvoyManifest("Mixed", 2.0f);
    manifest->SetSpacing(5);
    for (CMeshProperties* record : {m_truck, m_driven, m_truck})
        manifest->AddMember(Member(record));
    testsupport::StartEmptyLog();
    CPathFollower* follower = Follower({PATHSEGMENT(x[0], 0, 2)});
    manifest->PopulatePath(follower);
    EXPECT_TRUE(Logged("ERROR: CConvoyManifest could not include \"Driven\" in convoy"));
    EXPECT_EQ(0, CDynamicConvoyVehicle::GetCount());
    ASSERT_EQ(2, CConvoyVehicle::GetCount());
    EXPECT_FLOAT_EQ(10, CConvoyVehicle::GetFirst()->GetRouteOffset()) << "the first entry leads";
    EXPECT_FLOAT_EQ(0, CConvoyVehicle::GetFirst()->GetNextConvoyVehicle()->GetRouteOffset());
    // One reference for each truck; the refused member holds none.
    EXPECT_EQ(2, follower->GetRefCount());
    // On a mission the driven vehicle joins.
    CMission* mission = MissionThrough({{10, 50}, {90, 50}});
    CPathFollower* onMission = manifest->Launch(mission);
    EXPECT_EQ(1, CDynamicConvoyVehicle::GetCount());
    EXPECT_EQ(3, onMission->GetRefCount());
}

TEST_F(ConvoyManifestTest, aManifestIsWrittenBackWholeAndReadsTheSame)
{
    auto* manifest = new CConvoyManifest("Trucks", 2.5f);
    manifest->SetSpacing(12);
    manifest->AddMember(Member(m_truck));
    manifest->AddMember(Member(m_driven));
    std::filesystem::create_directory("Convoy");
    // Far longer than the manifest, so a save that did not truncate the file would leave a tail of
    // x's.
    WriteManifest("Trucks.cvy", std::string(5000, 'x'));
    ASSERT_TRUE(manifest->Save());
    // Deleted so that the lookup below can only find the manifest read from the file.
    delete manifest;
    const std::string text = ReadManifest("Trucks.cvy");
    // The new text has an x in "xml", so the search is for five in a row.
    EXPECT_EQ(std::string::npos, text.find('x' + std::string("xxxx"))) << "nothing of the old file is left";
    CConvoyManifest::LoadAll();
    CConvoyManifest* read = CConvoyManifest::FindByName("Trucks");
    ASSERT_NE(nullptr, read);
    EXPECT_FLOAT_EQ(2.5f, read->GetSpeed());
    EXPECT_FLOAT_EQ(12, read->GetSpacing());
    ASSERT_EQ(2, read->GetMemberCount());
    EXPECT_EQ(m_truck, read->GetMember(0).pProperties);
    EXPECT_EQ(m_driven, read->GetMember(1).pProperties);
    EXPECT_EQ(CONVOYMEMBER::kMesh, read->GetMember(1).nType);
    // Every manifest in memory is written at the end.
    CConvoyManifest::DeleteAll();
    EXPECT_EQ(text, ReadManifest("Trucks.cvy"));
    // Without its folder a manifest is not written, and nothing breaks.
    std::filesystem::remove_all("Convoy");
    // Being on the stack, it is destroyed and off the list before TearDown deletes what the list
    // still holds.
    CConvoyManifest lone("Lone", 1.0f);
    EXPECT_FALSE(lone.Save());
}

} // namespace
