/*
 * Tests the mesh property records: their trip through .smp files of XML text, the defaults and
 * messages for bad input, the sorting of levels of detail, lookups, and the globals kept in the
 * registry. Records live in one list shared by the whole process: constructing or loading one adds
 * it, and DeleteAll empties the list and writes new records to disk. Most tests therefore put text
 * into a models folder, load it, and then look at the record, the log and the history of message
 * boxes. Those three are shared state, so the fixture resets them around each test.
 */
#include "scene/meshes/MeshProperties.h"

#include "ModelsFolder.h"
#include "app/services/RegistrySettings.h"
#include "platform/win/MessageBox.h"
#include "support/LogLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The folder is a member, so it outlives TearDown and is still there when DeleteAll writes records
// back. Tests may leave records undeleted, since TearDown clears the list even after a failed
// ASSERT.
class MeshPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Several tests compare exact numbers of log lines and boxes, so both must start empty.
        testsupport::StartEmptyLog();
        platform::MessageBoxService::ClearHistory();
    }
    void TearDown() override { CMeshProperties::DeleteAll(); }

    // Loads one .smp text as the record "Probe".
    CMeshProperties* Load(const std::string& text)
    {
        // The mesh name is the file name without .smp. A second Load in one test must be preceded
        // by deleting the first record, or two would answer to "Probe". The result is null when
        // the file made no record.
        m_models.Write("Probe.smp", text);
        CMeshProperties::LoadFile("Probe");
        return CMeshProperties::GetByMeshName("Probe");
    }

    scenetest::ModelsFolder m_models;
};

bool IsIdentity(const D3DXMATRIX& m)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Compares bytes, not values: an element of -0.0 would count as different from 0.0. The tests
    // want the exact identity, not a matrix close to it.
    return std::memcmp(&m, &identity, sizeof m) == 0;
}

} // namespace

TEST_F(MeshPropertiesTest, RecordSurvivesWriteAndReadIncludingCurvesAndGears)
{
    auto* record = new CMeshProperties("Jeep.x");
    // 4000 and 300 are already in falling order, so the sorting of levels on loading leaves both
    // files in their slots.
    record->m_nMinimumPixels[0] = 4000;
    std::strcpy(record->m_szXFile[1], "JeepLod1.x");
    record->m_nMinimumPixels[1] = 300;
    std::strcpy(record->m_szNormalMap, "JeepBump.png");
    record->m_fBrightness = 0.25f;
    record->m_fContrast = -0.5f;
    record->m_fScalingFactor = 2.5f;
    // A rotation rather than a translation, because loading drops the translation. Element _12
    // becomes sin(0.5), about 0.479.
    D3DXMatrixRotationZ(&record->m_matTransform, 0.5f);
    record->m_dwFlags = 0x2400D02;
    record->m_nClass = 13;
    DRIVINGDYNAMICS& dd = *record->GetDrivingDynamics();
    dd.ForwardSpeed = 42.5f;
    std::strcpy(dd.SkidSound, "Screech.wav");
    // One changed point in the middle of the curve: comparing every point afterwards also shows a
    // curve that came back shifted by one place.
    dd.EngineRPMVolumeCurve[7] = 0.125f;
    dd.ForwardGears = 5;
    // With 5 forward gears, slot 4 belongs to the last gear and slot 0 to the first. The loop
    // below compares the slots beyond them too.
    dd.UpshiftSpeedFactor[4] = 0.9f;
    dd.DownshiftSpeedFactor[0] = 0.1f;
    dd.SoundEditorFlags = 0x15;
    ASSERT_TRUE(record->WriteFile());

    // Loading does not replace the record of the same name but appends another, so the copy is
    // reached through GetNext. A lookup by name could not tell the two apart.
    CMeshProperties::LoadFile("Jeep");
    CMeshProperties* copy = record->GetNext();
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("Jeep.x", copy->m_szXFile[0]);
    // The test never set the shadow mesh; the constructor names it after the X file.
    EXPECT_STREQ("Jeep.x", copy->m_szShadowMesh);
    EXPECT_STREQ("JeepLod1.x", copy->m_szXFile[1]);
    EXPECT_EQ(300, copy->m_nMinimumPixels[1]);
    EXPECT_STREQ("JeepBump.png", copy->m_szNormalMap);
    EXPECT_FLOAT_EQ(0.25f, copy->m_fBrightness);
    EXPECT_FLOAT_EQ(-0.5f, copy->m_fContrast);
    EXPECT_FLOAT_EQ(2.5f, copy->m_fScalingFactor);
    // The value has passed through text and is no short decimal, hence the tolerance.
    EXPECT_NEAR(record->m_matTransform._12, copy->m_matTransform._12, 1e-5);
    EXPECT_EQ(0x2400D02u, copy->GetFlags());
    EXPECT_EQ(13, copy->GetClass());
    const DRIVINGDYNAMICS& back = *copy->GetDrivingDynamics();
    EXPECT_FLOAT_EQ(42.5f, back.ForwardSpeed);
    EXPECT_STREQ("Screech.wav", back.SkidSound);
    EXPECT_STREQ("Motor.wav", back.MotorSound);
    for (int i = 0; i < DRIVINGDYNAMICS::kCurveFloats; ++i)
        EXPECT_NEAR(dd.EngineRPMVolumeCurve[i], back.EngineRPMVolumeCurve[i], 1e-5) << i;
    EXPECT_EQ(5, back.ForwardGears);
    for (int i = 0; i < DRIVINGDYNAMICS::kGearSlots; ++i) {
        EXPECT_NEAR(dd.UpshiftSpeedFactor[i], back.UpshiftSpeedFactor[i], 1e-5) << i;
        EXPECT_NEAR(dd.DownshiftSpeedFactor[i], back.DownshiftSpeedFactor[i], 1e-5) << i;
    }
    EXPECT_EQ(0x15u, back.SoundEditorFlags);
}

// Only File is given, so whatever else the record holds must match what the constructor sets.
TEST_F(MeshPropertiesTest, ThinFileTakesTheDefaultsOfANewRecord)
{
    CMeshProperties* record = Load("<MeshProperties File=\"Crate.x\"/>");
    ASSERT_NE(nullptr, record);
    EXPECT_STREQ("Crate.x", record->m_szXFile[0]);
    EXPECT_EQ(0, record->m_nMinimumPixels[0]);
    EXPECT_EQ(0.0f, record->m_fBrightness);
    EXPECT_EQ(0.0f, record->m_fContrast);
    // Not 0: a thin file must not shrink the mesh to nothing and be written back so.
    EXPECT_EQ(1.0f, record->GetScalingFactor());
    EXPECT_EQ(CMeshProperties::kDefaultFlags, record->GetFlags());
    EXPECT_EQ(6, record->GetClass());
    EXPECT_TRUE(IsIdentity(record->m_matTransform));
    EXPECT_EQ(20.0f, record->GetDrivingDynamics()->ForwardSpeed);
    // No box, because File names an X file; without it loading would show one.
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
}

// The list must hold exactly sixteen numbers, otherwise the whole matrix stays the identity. That
// is why _11 is 1 for fifteen and seventeen numbers although the text starts with 2. With sixteen,
// _11 is 2, which proves the matrix was read, while the 5, 6, 7 of its last row come back as 0.
TEST_F(MeshPropertiesTest, TransformReadsOnlyFromSixteenNumbersAndLosesItsTranslation)
{
    struct Case {
        const char* transform;
        float m11;
    } cases[] = {
        {"2,0,0,0,0,1,0,0,0,0,1,0,0,0,0", 1.0f},       // fifteen
        {"2,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1,7", 1.0f},   // seventeen
        {"2,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1", 2.0f},     // sixteen with a translation
    };
    for (const Case& c : cases) {
        CMeshProperties* record = Load(std::string("<MeshProperties File=\"A.x\" Transform=\"") + c.transform + "\"/>");
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(c.m11, record->m_matTransform._11) << c.transform;
        EXPECT_EQ(0.0f, record->m_matTransform._41) << c.transform;
        EXPECT_EQ(0.0f, record->m_matTransform._43) << c.transform;
        EXPECT_EQ(1.0f, record->m_matTransform._44) << c.transform;
        // Frees the name "Probe", so that the next Load returns its own record and not this one.
        delete record;
    }
}

// Entries are taken in file order until four slots are full, and sorted after that. Here 1000,
// 5000, 0 and 200 become 5000, 1000, 200, 0; the fifth, with 9000, would come first if it were
// taken. A level without MinimumPixels counts as 0 and goes last, and the XFiles list wins over
// the File attribute.
TEST_F(MeshPropertiesTest, LevelsOfDetailAreSortedLargestFirstAndAFifthIsIgnored)
{
    CMeshProperties* record = Load(
        "<MeshProperties File=\"Ignored.x\"><XFiles ShadowMesh=\"Shadow.x\">"
        "<LOD XFile=\"Mid.x\" MinimumPixels=\"1000\"/>"
        "<LOD XFile=\"Fine.x\" MinimumPixels=\"5000\"/>"
        "<LOD XFile=\"Coarse.x\"/>"
        "<LOD XFile=\"Low.x\" MinimumPixels=\"200\"/>"
        "<LOD XFile=\"Fifth.x\" MinimumPixels=\"9000\"/>"
        "</XFiles></MeshProperties>");
    ASSERT_NE(nullptr, record);
    const char* files[] = {"Fine.x", "Mid.x", "Low.x", "Coarse.x"};
    const int pixels[] = {5000, 1000, 200, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(files[i], record->m_szXFile[i]) << i;
        EXPECT_EQ(pixels[i], record->m_nMinimumPixels[i]) << i;
    }
    EXPECT_STREQ("Shadow.x", record->m_szShadowMesh);
}

// Slots 1 and 3 are empty around Far.x in slot 2. Sorting must close the gap and leave the freed
// slot empty, not a second copy of Far.x.
TEST_F(MeshPropertiesTest, SortingATableWithGapsListsEachFileOnce)
{
    auto* record = new CMeshProperties("Gappy.x");
    record->m_nMinimumPixels[0] = 5000;
    std::strcpy(record->m_szXFile[2], "Far.x");
    record->m_nMinimumPixels[2] = 1000;
    record->SortLODs();
    EXPECT_STREQ("Gappy.x", record->m_szXFile[0]);
    EXPECT_STREQ("Far.x", record->m_szXFile[1]);
    EXPECT_EQ(1000, record->m_nMinimumPixels[1]);
    EXPECT_STREQ("", record->m_szXFile[2]);
    EXPECT_STREQ("", record->m_szXFile[3]);
}

TEST_F(MeshPropertiesTest, UnreadableFilesMakeNoRecordAndMissingXFileAsksOnce)
{
    m_models.Write("Broken.smp", "<MeshProperties File=");
    CMeshProperties::LoadFile("Broken");
    CMeshProperties::LoadFile("Absent");
    EXPECT_EQ(0, CMeshProperties::GetCount());
    const auto lines = testsupport::LogLines();
    ASSERT_EQ(2u, lines.size());
    // A file there is said with why it did not load; a missing one is not.
    EXPECT_NE(std::string::npos,
              lines[0].find("ERROR opening mesh properties file: Models\\Broken.smp: it is not well-formed XML"))
        << lines[0];
    EXPECT_NE(std::string::npos, lines[1].find("ERROR opening mesh properties file: Models\\Absent.smp"));

    // A missing File attribute is no reason to refuse the file: the record is made, and the user
    // is told once. The count of one box below also covers the two failed loads above, which show
    // none.
    ASSERT_NE(nullptr, Load("<MeshProperties Class=\"13\"/>"));
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("No .X filename for mesh property", platform::MessageBoxService::History()[0].text);
    EXPECT_EQ("Probe", platform::MessageBoxService::History()[0].caption);
}

// A new record is normally written by DeleteAll. Crate must be the exception, because its file
// exists but could not be read, and writing would destroy what the user might still repair.
// Barrel, which has no file, shows that the writing does take place.
TEST_F(MeshPropertiesTest, AnUnreadableFileIsNotOverwrittenByTheNewRecordStandingInForIt)
{
    const std::string damaged = "<MeshProperties File=\"Crate.x\" ScalingFactor=\"3\"";
    m_models.Write("Crate.smp", damaged);
    CMeshProperties::LoadFile("Crate");
    new CMeshProperties("Crate.x"); // what a scene using the mesh then makes
    new CMeshProperties("Barrel.x");
    CMeshProperties::DeleteAll();
    EXPECT_EQ(damaged, m_models.Read("Crate.smp"));
    EXPECT_TRUE(std::filesystem::exists(m_models.Models() / "Barrel.smp"));
}

TEST_F(MeshPropertiesTest, ValuesThatMakeNoSenseTakeTheDefaultWithOneLineNamingFileAndField)
{
    const struct {
        const char* attributes;
        // Used only where said is null, to build the general sentence about the field.
        const char* field;
        // What is said, after the file's name, when not that the field
        // makes no sense.
        const char* said = nullptr;
    } cases[] = {
        {"ScalingFactor=\"inf\"", "ScalingFactor", "ScalingFactor \"inf\" is not a number; 1 is used"},
        {"ScalingFactor=\"-2\"", "ScalingFactor"},
        {"Transform=\"nan,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1\"", "Transform",
         "Transform \"nan,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1\" is not a number; the identity is used"},
        {"Class=\"99999999999\"", "Class", "Class \"99999999999\" is out of range; 6 is used"},
        {"Class=\"-1\"", "Class"},
        {"Brightness=\"nan\"", "Brightness", "Brightness \"nan\" is not a number; 0 is used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // One line is expected per case, so the lines of the previous case must go first.
        testsupport::StartEmptyLog();
        CMeshProperties* record = Load(std::string("<MeshProperties File=\"Probe.x\" ") + c.attributes + "/>");
        ASSERT_NE(nullptr, record);
        // These four checks run for every case, so a bad value in one field must also leave the
        // other three at their defaults.
        EXPECT_EQ(1.0f, record->GetScalingFactor());
        EXPECT_TRUE(IsIdentity(record->m_matTransform));
        EXPECT_EQ(CMeshProperties::kDefaultClass, record->GetClass());
        EXPECT_EQ(0.0f, record->m_fBrightness);
        const std::string said = c.said ? c.said : std::string(c.field) + " makes no sense; the default is used";
        EXPECT_EQ(std::vector<std::string>{"ERROR: Models\\Probe.smp: " + said}, testsupport::LogLines());
        // Read before DeleteAll, which is the moment when a changed record would be saved.
        const std::string file = m_models.Read("Probe.smp");
        CMeshProperties::DeleteAll();
        EXPECT_EQ(file, m_models.Read("Probe.smp")) << "nothing is written back: the user changed nothing";
    }
}

// The mesh name is the X file name without its extension, whether .x or .X, and is looked up
// without regard to case. SetMeshName strips the extension too and decides the .smp file name; the
// X file named inside stays Truck.X.
TEST_F(MeshPropertiesTest, NewRecordFromAnXFileIsWrittenUnderItsMeshName)
{
    new CMeshProperties("Truck.X");
    CMeshProperties* record = CMeshProperties::GetByMeshName("TRUCK");
    ASSERT_NE(nullptr, record);
    EXPECT_STREQ("Truck", record->GetMeshName());
    EXPECT_STREQ("Truck.X", record->GetXFileName());
    EXPECT_STREQ("Truck.X", record->m_szShadowMesh);
    record->SetMeshName("Lorry.x");
    CMeshProperties::DeleteAll();
    EXPECT_TRUE(std::filesystem::exists(m_models.Models() / "Lorry.smp"));
    EXPECT_NE(std::string::npos, m_models.Read("Lorry.smp").find("File=\"Truck.X\""));
}

// Two ways for a write to fail: the target is a folder that is not empty, and the target's folder
// does not exist. Both must return false and change nothing on disk.
TEST_F(MeshPropertiesTest, FailedWriteIsLoggedAndLeavesWhatWasThere)
{
    // A folder where the file should be: the write cannot replace it.
    std::filesystem::create_directories(m_models.Models() / "Probe.smp" / "inside");
    auto* record = new CMeshProperties("Probe.x");
    EXPECT_FALSE(record->WriteFile());
    EXPECT_TRUE(std::filesystem::is_directory(m_models.Models() / "Probe.smp" / "inside"));
    // A folder that does not exist is not made.
    record->SetMeshName("Nowhere\\Probe");
    EXPECT_FALSE(record->WriteFile());
    EXPECT_FALSE(std::filesystem::exists(m_models.Models() / "Nowhere"));
    // Each said once, in a line with the file and the reason: the box's.
    std::vector<std::string> lines;
    for (const std::string& line : testsupport::LogLines())
        if (line.find("Probe.smp") != std::string::npos)
            lines.push_back(line);
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("Could not save Models/Probe.smp: "));
    EXPECT_NE(std::string::npos, lines[1].find("Could not save Models/Nowhere/Probe.smp: "));
    // Each failure is shown too, naming the file and why.
    ASSERT_EQ(2u, platform::MessageBoxService::History().size());
    EXPECT_NE(std::string::npos, platform::MessageBoxService::History()[0].text.find("Models/Probe.smp: "));
    // Deleted after the lines and boxes are counted, so nothing reported by the delete can alter
    // the counts.
    delete record;
}

// Gravity and dust intensity belong to the class, not to a record, and reach the registry when the
// last record is destroyed. After the first delete the registry still holds 9.5; after the second
// it holds 3.
TEST_F(MeshPropertiesTest, GlobalsAreWrittenOnceByTheLastRecord)
{
    WriteRegistryFloat("Globals", "Gravity", 9.5f);
    // Also reads the globals, even though the test has written no .smp file.
    CMeshProperties::LoadAll();
    EXPECT_FLOAT_EQ(9.5f, CMeshProperties::GetGravity());
    new CMeshProperties("One.x");
    new CMeshProperties("Two.x");
    CMeshProperties::SetGravity(3.0f);
    delete CMeshProperties::GetFirst();
    EXPECT_FLOAT_EQ(9.5f, ReadRegistryFloat("Globals", "Gravity", 0));
    delete CMeshProperties::GetFirst();
    EXPECT_FLOAT_EQ(3.0f, ReadRegistryFloat("Globals", "Gravity", 0));
    EXPECT_FLOAT_EQ(0.486f, ReadRegistryFloat("Globals", "DustIntensity", 0));
}

// The extension is matched without regard to case, so b.SMP counts, while notes.txt is left out
// although its content would load. Both lookups ignore case as well.
TEST_F(MeshPropertiesTest, LoadAllReadsEverySmpOfTheModelsFolder)
{
    m_models.Write("b.SMP", "<MeshProperties File=\"B.x\"/>");
    m_models.Write("a.smp", "<MeshProperties File=\"A.x\"/>");
    m_models.Write("notes.txt", "<MeshProperties File=\"N.x\"/>");
    CMeshProperties::LoadAll();
    EXPECT_EQ(2, CMeshProperties::GetCount());
    EXPECT_NE(nullptr, CMeshProperties::GetByXFileName("b.X"));
    EXPECT_NE(nullptr, CMeshProperties::GetByMeshName("A"));
}

// Class 13 makes a record a vehicle; Prop.x keeps the default class and is passed over, so the
// random pick finds nothing. Without the flag the first vehicle in the list is the default one,
// and setting it on Truck moves the choice there.
TEST_F(MeshPropertiesTest, VehicleLookups)
{
    new CMeshProperties("Prop.x");
    EXPECT_EQ(nullptr, CMeshProperties::GetRandomVehicle());
    auto* first = new CMeshProperties("Jeep.x");
    first->SetClass(13);
    auto* second = new CMeshProperties("Truck.x");
    second->SetClass(13);
    EXPECT_EQ(first, CMeshProperties::GetDefaultVehicle());
    second->m_dwFlags |= CMeshProperties::kDefaultVehicle;
    EXPECT_EQ(second, CMeshProperties::GetDefaultVehicle());
    EXPECT_EQ(first, CMeshProperties::GetFirstVehicle());
    EXPECT_EQ(second, first->GetNextVehicle());
    // Dust intensity is held between 0 and 1: 1.7 becomes 1 and -0.2 becomes 0.
    CMeshProperties::SetDustIntensity(1.7f);
    EXPECT_EQ(1.0f, CMeshProperties::GetDustIntensity());
    CMeshProperties::SetDustIntensity(-0.2f);
    EXPECT_EQ(0.0f, CMeshProperties::GetDustIntensity());
}
