// Scene files: loading by element name, clearing before each load, saving
// every object, damaged files, and the save dialog.
#include "app/shell/SceneFile.h"

#include "app/script/Scenario.h"
#include "environment/Light.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "scene/meshes/MeshObjectFixture.h"
#include "support/FileBytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using scenetest::MeshObjectTest;

namespace {

using testsupport::ReadFileBytes;

// Counts lines, not occurrences: a line that holds the part twice counts once. The part is matched
// literally and with its case. Tests that expect an exact count for one load start an empty log
// just before it.
int LogLinesWith(const std::string& part)
{
    const std::vector<std::string> lines = testsupport::LogLines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

// Walks the linked list of mesh objects to its null end, so an empty scene gives 0. Lights and the
// camera are not in this count.
int MeshObjectCount()
{
    int n = 0;
    for (CMeshObject* p = CMeshObject::GetFirst(); p; p = p->GetNextMeshObject())
        ++n;
    return n;
}

// Each matrix is sixteen numbers row by row, so the thirteenth to fifteenth are the position, _41
// to _43. The two mesh objects differ on purpose: one is named by its record, the other by a mesh
// file in capitals under a lower-case tag. The lights differ only in position, which tells them
// apart.
const char* const kScene = R"(<?xml version="1.0" encoding="Windows-1252"?>
<Scene>
  <MeshObject PropertiesName="Crate" WorldMatrix="1,0,0,0,0,1,0,0,0,0,1,0,10,20,0,1"/>
  <meshobject MeshFileName="BARREL.X" WorldMatrix="0,1,0,0,-1,0,0,0,0,0,1,0,30,40,0,1"/>
  <!-- placed by hand -->
  <Light Matrix="1,0,0,0,0,1,0,0,0,0,1,0,5,5,5,1" Range="50"/>
  <Light Matrix="1,0,0,0,0,1,0,0,0,0,1,0,6,6,6,1" Range="50"/>
  <Camera Matrix="1,0,0,0,0,0,1,0,0,1,0,0,50,-20,30,1"/>
</Scene>
)";

// Gives each test the two meshes that the scene texts name, Crate and Barrel, and a camera for the
// Camera element to place.
class SceneFileTest : public MeshObjectTest {
protected:
    void SetUp() override
    {
        MeshObjectTest::SetUp();
        // The dialog history outlives a single test, and the tests below check its exact size and
        // its first entry.
        platform::FileDialogService::ClearHistory();
        Cube("Crate.x");
        Cube("Barrel.x");
        m_camera = new CCamera;
    }
    // Puts the file beside the models folder, replacing one of the same name, and returns its full
    // path. Binary mode keeps the bytes as given, and the temporary stream closes at the end of
    // its statement, so the file is complete before the path is used. An empty text serves to get
    // a path for a later save.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (m_models.Models().parent_path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A load places this same camera instead of making another, so the tests read its matrix
    // through this pointer after loading.
    CCamera* m_camera = nullptr;
};

} // namespace

TEST_F(SceneFileTest, eachElementGoesToItsClassWhateverTheCaseOfItsName)
{
    ASSERT_TRUE(CSceneFile::Load(Write("town.mob", kScene).c_str(), nullptr));
    ASSERT_EQ(2, MeshObjectCount());
    // The list keeps the order of the file, so Crate comes first and Barrel next.
    CMeshObject* crate = CMeshObject::GetFirst();
    EXPECT_STREQ("Crate", crate->GetProperties()->GetMeshName());
    EXPECT_EQ(10, crate->GetWorldMatrix()->_41);
    CMeshObject* barrel = crate->GetNextMeshObject();
    EXPECT_STREQ("Barrel", barrel->GetProperties()->GetMeshName());
    // The second number of the barrel's matrix, 1 for its quarter turn and 0 in an identity, shows
    // that the rotation was read and not just the position.
    EXPECT_EQ(1, barrel->GetWorldMatrix()->_12);
    EXPECT_EQ(-20, m_camera->GetWorldMatrix()->_42);
    // Each light element is a light; the comment is an unknown node.
    ASSERT_EQ(2, CLight::GetCount());
    EXPECT_EQ(50, CLight::GetFirstLight()->GetRange());
    EXPECT_EQ(6, CLight::GetFirstLight()->GetNext()->GetWorldMatrix()->_43);
    EXPECT_EQ(1, LogLinesWith("ERROR: Unknown object node name \"#comment\""));
}

TEST_F(SceneFileTest, loadingTheSameFileTwiceGivesTheSameSceneNotADoubledOne)
{
    const std::string path = Write("town.mob", kScene);
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
    // The total is compared with itself, not with a fixed number, since it may count more than the
    // two mesh objects.
    const int objects = CGameObject::GetObjectCount();
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
    EXPECT_EQ(2, MeshObjectCount());
    EXPECT_EQ(objects, CGameObject::GetObjectCount());
}

TEST_F(SceneFileTest, savingThenLoadingGivesBackTheSameElements)
{
    ASSERT_TRUE(CSceneFile::Load(Write("town.mob", kScene).c_str(), nullptr));
    // Objects that ask not to be saved stay out of the file.
    D3DXMATRIX world = At(1, 2, 3);
    (new CMeshObject(&world, CMeshProperties::GetByMeshName("Crate")))->SetDoNotSave(true);
    // The scene holds three mesh objects at this save. As a load clears first, the 2 counted after
    // it can only come from the file, which shows that the third was left out.
    const std::string first = Write("first.mob", "");
    ASSERT_TRUE(CSceneFile::Save(first.c_str()));
    ASSERT_TRUE(CSceneFile::Load(first.c_str(), nullptr));
    EXPECT_EQ(2, MeshObjectCount());
    const std::string second = Write("second.mob", "");
    ASSERT_TRUE(CSceneFile::Save(second.c_str()));

    // Saving what was just loaded must give the same bytes again. That alone would not notice
    // something lost in both saves, so the text is also searched for the elements. The barrel,
    // read by its file name BARREL.X, is written under its record's name.
    const std::string text = ReadFileBytes(first);
    EXPECT_EQ(text, ReadFileBytes(second));
    EXPECT_NE(std::string::npos, text.find("<Scene>"));
    EXPECT_NE(std::string::npos, text.find("PropertiesName=\"Barrel\" WorldMatrix=\"0,1,0,0,-1,0,0,0,0,0,1,0,30,40,0,1\""));
    EXPECT_NE(std::string::npos, text.find("<Camera"));
}

TEST_F(SceneFileTest, damagedFilesLoadWhatTheyCanAndLogTheRest)
{
    // Every case starts with one crate in the scene. A text that cannot be parsed leaves it there,
    // hence 1 with a failed load; an empty root clears it, hence 0. In the last case the 1 is the
    // crate with the malformed matrix, as the elements with no name or an unknown one make no
    // object. A null logged means that the log is not checked.
    struct Case {
        const char* what;
        const char* text;
        bool loads;
        int meshObjects;
        const char* logged;
    } cases[] = {
        // Said with the parser's reason.
        {"not XML", "MeshObject PropertiesName=Crate", false, 1, "damaged.mob: it is not well-formed XML"},
        {"truncated", "<?xml version=\"1.0\"?>\n<Scene>\n  <MeshObject PropertiesName=\"Crate\" World", false, 1,
         "damaged.mob: it is not well-formed XML"},
        // Refused unread, and said once with its reason by the reader.
        {"empty", "", false, 1, "is not read: the file is empty."},
        {"a root without children", "<Scene/>", true, 0, nullptr},
        {"unknown and malformed elements",
         "<Scene><Tree/><MeshObject/><MeshObject PropertiesName=\"Crate\" WorldMatrix=\"1,2,x\"/>"
         "<MeshObject PropertiesName=\"Nothing\"/><Camera Matrix=\"\"/>text<Street/></Scene>",
         true, 1, "ERROR: Unknown object node name \"Tree\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSceneFile::Clear();
        D3DXMATRIX world = At(0, 0, 0);
        new CMeshObject(&world, CMeshProperties::GetByMeshName("Crate"));
        // Emptied after the crate is made, so that the single line expected below comes from this
        // load.
        testsupport::StartEmptyLog();
        EXPECT_EQ(c.loads, CSceneFile::Load(Write("damaged.mob", c.text).c_str(), nullptr));
        EXPECT_EQ(c.meshObjects, MeshObjectCount());
        if (c.logged) {
            EXPECT_EQ(1, LogLinesWith(c.logged));
        }
    }
    // The malformed matrix falls back to identity; the unknown record is said.
    EXPECT_EQ(0, CMeshObject::GetFirst()->GetWorldMatrix()->_41);
    // The history covers all the cases above, so the box is searched for anywhere in it.
    const auto& boxes = platform::MessageBoxService::History();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const platform::MessageBoxRecord& box) {
        return box.text == "Mesh property not found: Nothing\n\nModels\\Nothing.smp: it is missing" &&
               box.caption == "CMeshObject::LoadFromFile()";
    }));
}

// Numbers that parse but place nothing in the world: the object stands at
// the identity, one line names the file and the attribute, and the value is
// not carried on into the next save.
TEST_F(SceneFileTest, placementsThatAreNotInTheWorldReadAsTheIdentityAndAreSaid)
{
    // 1e30 is a finite float, well under the limit of about 3.4e38, so only a check of the range
    // can refuse it. The other numbers in each matrix are sound, such as the 5 beside nan.
    struct Case {
        const char* what;
        const char* element;
        const char* attribute;
    } cases[] = {
        {"a mesh object at NaN", "<MeshObject PropertiesName=\"Crate\" WorldMatrix=\"1,0,0,0,0,1,0,0,0,0,1,0,nan,5,0,1\"/>",
         "WorldMatrix"},
        {"a mesh object at 1e30", "<MeshObject PropertiesName=\"Crate\" WorldMatrix=\"1,0,0,0,0,1,0,0,0,0,1,0,1e30,5,0,1\"/>",
         "WorldMatrix"},
        {"a mesh object turned by inf", "<MeshObject PropertiesName=\"Crate\" WorldMatrix=\"inf,0,0,0,0,1,0,0,0,0,1,0,4,5,0,1\"/>",
         "WorldMatrix"},
        {"a camera at -1e30", "<Camera Matrix=\"1,0,0,0,0,1,0,0,0,0,1,0,0,-1e30,0,1\"/>", "Matrix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::StartEmptyLog();
        const std::string path = Write("far.mob", std::string("<Scene>") + c.element + "</Scene>");
        ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
        // Each load clears the mesh objects of the case before, so the list is empty only for the
        // camera element, and then the camera is judged.
        const D3DXMATRIX* pPlaced =
            CMeshObject::GetFirst() ? CMeshObject::GetFirst()->GetWorldMatrix() : m_camera->GetWorldMatrix();
        // The sixteen floats lie in one run from _11. Indices 0, 5, 10 and 15 are the diagonal, so
        // the loop expects the whole identity: the sound 5 beside the bad number must be gone too.
        const float* pf = &pPlaced->_11;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, pf[i]) << "value " << i;
        // "nan" and "inf" are no numbers at all, the rest no place.
        EXPECT_EQ(1, LogLinesWith(path + ": " + c.attribute + " "));
        EXPECT_EQ(1, LogLinesWith("the identity is used"));
    }
}

TEST_F(SceneFileTest, aFailedSaveIsReported)
{
    // A path below a plain file cannot be created, whatever rights the test runs with.
    const std::string blocker = Write("plain.txt", "a file, not a folder");
    EXPECT_FALSE(CSceneFile::Save((blocker + "/scene.mob").c_str()));
    EXPECT_EQ(1, LogLinesWith("ERROR saving scene file"));
    // Stops here on an empty history, since back() needs at least one entry.
    ASSERT_FALSE(platform::MessageBoxService::History().empty());
    EXPECT_EQ("Save failed", platform::MessageBoxService::History().back().caption);
}

TEST_F(SceneFileTest, theSaveDialogProposesTheTerrainsNameAndACancelWritesNothing)
{
    const std::string terrain = CTerrain::GetDEMFileName();
    // Only the last extension is replaced; a name without a dot would keep its whole length, as
    // substr then runs to the end.
    const std::string proposed = terrain.substr(0, terrain.rfind('.')) + ".mob";
    EXPECT_EQ(proposed, CSceneFile::DefaultFileName());
    // Answers are queued before the dialog is opened, and an empty optional stands for Cancel.
    platform::FileDialogService::QueueAnswer(std::nullopt);
    EXPECT_FALSE(CSceneFile::SaveWithDialog(nullptr));
    ASSERT_EQ(1u, platform::FileDialogService::History().size());
    EXPECT_EQ("Save scene", platform::FileDialogService::History()[0].title);
    EXPECT_EQ(proposed, platform::FileDialogService::History()[0].proposed);
    EXPECT_FALSE(std::ifstream(proposed).good());

    // The file exists but is empty, so the root element found afterwards must come from this save.
    const std::string chosen = Write("chosen.mob", "");
    platform::FileDialogService::QueueAnswer(chosen);
    EXPECT_TRUE(CSceneFile::SaveWithDialog(nullptr));
    EXPECT_NE(std::string::npos, ReadFileBytes(chosen).find("<Scene>"));
}

namespace {

TEST_F(SceneFileTest, theSaveDialogProposesTheScenariosSceneAndAsksBeforeReplacingItUnderAnyOfItsNames)
{
    const std::string existing = Write("town.mob", "<Scene/>");
    const std::string folder = std::filesystem::path(existing).parent_path().string();
    // Differs from the existing path in its separator and in the case of the name, yet must lead
    // to the same file.
    const std::string programName = folder + "\\Town.MOB";
    const std::string scenario = Write("test.scn", "<Brelmora><Environment><Scenes><Scene Name=\"" + folder
                                                       + "\\empty.mob\"/><Scene Name=\"" + programName
                                                       + "\"/></Scenes></Environment></Brelmora>");
    CScenario::Create(scenario.c_str());
    EXPECT_EQ(programName, CSceneFile::DefaultFileName()) << "the scene the scenario loads last";

    platform::FileDialogService::QueueAnswer(std::nullopt);
    EXPECT_FALSE(CSceneFile::SaveWithDialog(nullptr));
    ASSERT_EQ(1u, platform::FileDialogService::History().size());
    EXPECT_EQ(existing, platform::FileDialogService::History()[0].proposed) << "as this system names it";

    // Named the program's way, the answer is the same file: No asks again.
    platform::MessageBoxService::ClearHistory();
    // Two answers, because the No to the question opens the dialog a second time, and the Cancel
    // then ends it.
    platform::FileDialogService::QueueAnswer(folder + "\\TOWN.mob");
    platform::FileDialogService::QueueAnswer(std::nullopt);
    platform::MessageBoxService::QueueAnswer(IDNO);
    EXPECT_FALSE(CSceneFile::SaveWithDialog(nullptr));
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("town.mob already exists.\nDo you want to replace it?", platform::MessageBoxService::History()[0].text);
    // A save writes an opening <Scene> tag, so the unchanged <Scene/> shows that nothing was
    // written.
    EXPECT_EQ("<Scene/>", ReadFileBytes(existing));
    // One dialog from the cancelled call above and two from this one; the last proposes the
    // existing file again.
    ASSERT_EQ(3u, platform::FileDialogService::History().size());
    EXPECT_EQ(existing, platform::FileDialogService::History()[2].proposed);

    // Without an extension the name still has to reach town.mob, and the question is asked again,
    // which makes two boxes since the history was cleared.
    platform::FileDialogService::QueueAnswer(folder + "\\TOWN");
    platform::MessageBoxService::QueueAnswer(IDYES);
    EXPECT_TRUE(CSceneFile::SaveWithDialog(nullptr));
    EXPECT_EQ(2u, platform::MessageBoxService::History().size());
    EXPECT_NE(std::string::npos, ReadFileBytes(existing).find("<Scene>")) << "saved over the file the scenario reads";
    // The scenario is shared by the whole program and decides the default file name, so it must
    // not remain for later tests.
    CScenario::Destroy();
}

} // namespace
