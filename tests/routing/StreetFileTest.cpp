/*
 * Sends streets, their photo-ops and bombs through scene files and checks what comes back. Some
 * tests lay objects out in memory, save them and load the file; others write a few elements by
 * hand, load them and look at the objects and at the text of the next save. A load replaces the
 * scene, so each test looks its objects up again through the global lists afterwards. Bad input is
 * expected to show in the log and in the values used instead, not as a failed load or a message
 * box.
 */
#include "StreetFixture.h"

#include "app/shell/SceneFile.h"
#include "mission/PhotoOp.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace routingtest;

class StreetFileTest : public StreetTest {
protected:
    // The file name is the same on each call, so a second scene overwrites the first: load one
    // before writing the next. The elements go in as they are, with their own line ends.
    std::string WriteScene(const std::string& elements)
    {
        const std::string path = m_folder.File("scene.mob");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed to a load.
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Scene>\n" << elements
                            << "</Scene>\n";
        return path;
    }
    static std::string ReadText(const std::string& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The part has to lie within a single log line; text spread over two lines does not match.
    static bool LogHas(const std::string& part)
    {
        for (const std::string& line : testsupport::LogLines()) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
};

TEST_F(StreetFileTest, streetsAndTheirPhotoOpsComeBackFromASavedScene)
{
    CStreet* a = Street(0, 0, 20, 0, 2, "Harbour Road");
    CStreet* b = Street(10, -10, 10, 10, 3, "Mill Lane");
    // Both streets have to be cut at their crossing first, or piece 2 would not exist. Mill Lane
    // is 3 wide and crosses at 10, so Harbour Road falls into 0 to 8.5, 8.5 to 11.5 and 11.5 to
    // 20, and index 2 is its last stretch.
    CStreet::RebuildAll();
    a->GetMaterial()->Diffuse = {0.5f, 0.25f, 1, 0.75f};
    const D3DXVECTOR2 angles(0.25f, -0.5f);
    ASSERT_NE(nullptr, a->CreatePhotoOp(2, 48, &angles, 40, 2.5f));
    ASSERT_NE(nullptr, b->CreatePhotoOp(0, 32, &angles, 50, 1));
    const std::string path = m_folder.File("saved.mob");
    ASSERT_TRUE(CSceneFile::Save(path.c_str()));
    // The pointers a and b belong to the scene before this load and are not used after it. The
    // count of 2 below, not 4, shows that the old streets went.
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));

    ASSERT_EQ(2, CStreet::GetStreetCount());
    CStreet* loaded = CStreet::GetFirst();
    EXPECT_STREQ("Harbour Road", loaded->GetStreetName());
    D3DXVECTOR2 start, end;
    loaded->GetEndpoints(&start, &end);
    EXPECT_EQ(D3DXVECTOR2(0, 0), start);
    EXPECT_EQ(D3DXVECTOR2(20, 0), end);
    EXPECT_FLOAT_EQ(0.25f, loaded->GetMaterial()->Diffuse.g);
    EXPECT_FLOAT_EQ(0.75f, loaded->GetMaterial()->Diffuse.a);
    // Both were cut with the complete crossings before the photo-ops went on.
    ASSERT_EQ(3, loaded->GetSubMeshCount());
    const CPhotoOp* photoOp = loaded->GetSubMeshes()[2].pPhotoOp;
    ASSERT_NE(nullptr, photoOp);
    // A piece tells of its photo-op twice, by the pointer and by this bit, and a load has to set
    // both.
    EXPECT_TRUE(loaded->GetSubMeshes()[2].dwFlags & SUBMESH_PHOTOOP);
    DWORD flags = 0;
    float xAngle, yAngle, threshold, magnification;
    photoOp->GetSettings(&flags, &xAngle, &yAngle, &threshold, &magnification);
    EXPECT_EQ(48u, flags);
    EXPECT_FLOAT_EQ(0.25f, xAngle);
    EXPECT_FLOAT_EQ(-0.5f, yAngle);
    EXPECT_FLOAT_EQ(40, threshold);
    EXPECT_FLOAT_EQ(2.5f, magnification);
    CStreet* second = loaded->GetNextStreet();
    // The width of 3 identifies Mill Lane, so the streets also kept their order in the list.
    EXPECT_FLOAT_EQ(3, second->GetWidth());
    EXPECT_NE(nullptr, second->GetSubMeshes()[0].pPhotoOp);
    EXPECT_EQ(0, second->GetLoadedPhotoOpCount());
    // Saved again, the file is the same.
    const std::string again = m_folder.File("again.mob");
    ASSERT_TRUE(CSceneFile::Save(again.c_str()));
    // Comparing the whole text also catches attributes that no check above names, if a load drops
    // or changes them.
    EXPECT_EQ(ReadText(path), ReadText(again));
}

// A scene file may give a street's photo-op Flags without the street bit:
// it still lies on its piece, never dragged off, saved once with the street,
// and its deletion leaves the piece without it.
TEST_F(StreetFileTest, aStreetPhotoOpReadWithoutItsStreetBitStaysOnItsPiece)
{
    // The street bit is added whatever the file says, and the bits it does give are kept: 3
    // becomes kStreetPiece | 3. The empty text leaves the attribute out, which reads like 0.
    const struct {
        const char* flags;
        DWORD kept;
    } cases[] = {{"Flags=\"0\"", CPhotoOp::kStreetPiece},
                 {"", CPhotoOp::kStreetPiece},
                 {"Flags=\"3\"", CPhotoOp::kStreetPiece | 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Nothing crosses this street, so it is one piece and SubMesh 0 is the whole of it.
        const std::string path = WriteScene(std::string("<Street Start=\"0,0\" End=\"20,0\"><PhotoOps><PhotoOp "
                                                        "SubMesh=\"0\" DistanceThreshold=\"50\" ") +
                                            c.flags + "/></PhotoOps></Street>\n");
        ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
        CStreet* street = CStreet::GetFirst();
        CPhotoOp* photoOp = street->GetSubMeshes()[0].pPhotoOp;
        ASSERT_NE(nullptr, photoOp);
        EXPECT_EQ(c.kept, photoOp->GetFlags());
        D3DXVECTOR3 before, after;
        photoOp->GetPosition(&before);
        photoOp->MoveTo(before.x + 5, before.y + 5);
        photoOp->GetPosition(&after);
        EXPECT_EQ(before.x, after.x) << "not dragged off its street";
        EXPECT_EQ(before.y, after.y);
        const std::string saved = m_folder.File("saved.mob");
        ASSERT_TRUE(CSceneFile::Save(saved.c_str()));
        const std::string text = ReadText(saved);
        // The first and last match at one offset mean there is no second one. The blank after the
        // name keeps the enclosing PhotoOps element from matching.
        EXPECT_EQ(text.find("<PhotoOp "), text.rfind("<PhotoOp ")) << "saved once, with its street";
        // Deleting the photo-op has to clear both the pointer and the bit on its piece, or the
        // street would go on pointing at a dead object.
        delete photoOp;
        EXPECT_EQ(nullptr, street->GetSubMeshes()[0].pPhotoOp);
        EXPECT_FALSE(street->GetSubMeshes()[0].dwFlags & SUBMESH_PHOTOOP);
        ASSERT_TRUE(CSceneFile::Save(saved.c_str()));
        // Without the bracket and the blank this search finds PhotoOps too, so the container must
        // be gone along with its only child.
        EXPECT_EQ(std::string::npos, ReadText(saved).find("PhotoOp"));
    }
}

TEST_F(StreetFileTest, aStreetWithoutANameLoadsAsStreetAndIsSavedSo)
{
    const std::string path =
        WriteScene("<Street Start=\"0,0\" End=\"10,0\" Width=\"2\" Texture=\"1\" Color=\"1,1,1,1\"/>\n");
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
    ASSERT_EQ(1, CStreet::GetStreetCount());
    EXPECT_STREQ("Street", CStreet::GetFirst()->GetStreetName());
    const std::string saved = m_folder.File("saved.mob");
    ASSERT_TRUE(CSceneFile::Save(saved.c_str()));
    // The default name is written out like a given one, so the next load reads it as an ordinary
    // name.
    EXPECT_NE(std::string::npos, ReadText(saved).find("<Street Name=\"Street\" Start=\"0,0\" End=\"10,0\""));
    // No piece carries a photo-op: no "PhotoOps" child.
    EXPECT_EQ(std::string::npos, ReadText(saved).find("PhotoOps"));
}

TEST_F(StreetFileTest, malformedElementsLoadWhatTheyCanAndNeverCrash)
{
    // The streets field is the count expected after the load. Where logged is null the log is not
    // looked at, so such a case may still write to it.
    struct Case {
        const char* title;
        const char* element;
        int streets;
        const char* logged;
    } cases[] = {
        {"no start", "<Street End=\"10,0\" Width=\"2\"/>", 1, nullptr},
        {"a start of one number", "<Street Start=\"5\" End=\"10,0\"/>", 1, nullptr},
        {"a colour of three numbers", "<Street Start=\"0,0\" End=\"10,0\" Color=\"1,0,0\"/>", 1, nullptr},
        {"a texture out of the atlas", "<Street Start=\"0,0\" End=\"10,0\" Texture=\"40\"/>", 1, nullptr},
        {"a photo-op on a piece the street lacks",
         "<Street Start=\"0,0\" End=\"10,0\"><PhotoOps><PhotoOp SubMesh=\"7\" Flags=\"32\"/></PhotoOps></Street>", 1,
         "has no piece 7"},
        {"a street reaching far out of any terrain", "<Street Start=\"0,0\" End=\"1e30,0\"/>", 0, "out of any terrain"},
        {"a width that is no number", "<Street Start=\"0,0\" End=\"10,0\" Width=\"nan\"/>", 1,
         "Width \"nan\" is not a number"},
        {"a width that starts with a number", "<Street Start=\"0,0\" End=\"10,0\" Width=\"12abc\"/>", 1,
         "Width \"12abc\" is not a number"},
        {"an empty PhotoOps", "<Street Start=\"0,0\" End=\"10,0\"><PhotoOps/></Street>", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The log starts anew for each case, so a line from an earlier one cannot satisfy a later
        // check.
        testsupport::StartEmptyLog();
        // The load succeeds even when it drops the street, as it does for the end at 1e30.
        ASSERT_TRUE(CSceneFile::Load(WriteScene(std::string(c.element) + "\n").c_str(), nullptr));
        EXPECT_EQ(c.streets, CStreet::GetStreetCount());
        if (c.logged) {
            EXPECT_TRUE(LogHas(c.logged));
        }
        EXPECT_TRUE(BoxTexts().empty());
    }
    // The colour of three numbers left the street white; the texture stays in
    // the atlas.
    ASSERT_TRUE(CSceneFile::Load(WriteScene(cases[2].element + std::string("\n")).c_str(), nullptr));
    // The rows are picked by position, so a case inserted above them changes what is loaded here.
    // Green tells the outcomes apart: using the three numbers given would make it 0.
    EXPECT_FLOAT_EQ(1, CStreet::GetFirst()->GetMaterial()->Diffuse.g);
    ASSERT_TRUE(CSceneFile::Load(WriteScene(cases[3].element + std::string("\n")).c_str(), nullptr));
    // Texture 40 is held at 15; wrapping round at 16 would have given 8.
    EXPECT_EQ(15, CStreet::GetFirst()->GetTextureIndex());
}

TEST_F(StreetFileTest, bombsComeBackFromASavedSceneWithTheirFlags)
{
    Bomb(12.5f, 7, 0.25f, 0.75f)->SetFlags(CRoadsideBomb::kFlagIgnoreThreat);
    Bomb(3, 4, 1, 0);
    const std::string path = m_folder.File("bombs.mob");
    ASSERT_TRUE(CSceneFile::Save(path.c_str()));
    // This pins the order of the attributes and the short number format, 12.5 and 7 without
    // trailing zeros.
    EXPECT_NE(std::string::npos,
              ReadText(path).find("<RoadsideBomb Coords=\"12.5,7\" Flags=\"1\" SizeFactor=\"0.25\" AgeFactor=\"0.75\"/>"));
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
    ASSERT_EQ(2, CRoadsideBomb::GetBombCount());
    CRoadsideBomb* first = CRoadsideBomb::GetFirst();
    EXPECT_FLOAT_EQ(12.5f, first->GetWorldMatrix()->_41);
    EXPECT_FLOAT_EQ(0.25f, first->GetSizeFactor());
    EXPECT_FLOAT_EQ(0.75f, first->GetAgeFactor());
    EXPECT_EQ(CRoadsideBomb::kFlagIgnoreThreat, first->GetFlags());
    // Missing values read as 0.
    ASSERT_TRUE(CSceneFile::Load(WriteScene("<RoadsideBomb/>\n").c_str(), nullptr));
    ASSERT_EQ(1, CRoadsideBomb::GetBombCount());
    EXPECT_EQ(0, CRoadsideBomb::GetFirst()->GetWorldMatrix()->_41);
    EXPECT_EQ(0, CRoadsideBomb::GetFirst()->GetSizeFactor());
    EXPECT_EQ(0, CRoadsideBomb::GetFirst()->GetFlags());
}

// A size of 1e30 would draw the bomb's dome as a strip across the view.
TEST_F(StreetFileTest, bombFactorsBeyondZeroToOneAreHeldThereAndSaid)
{
    testsupport::StartEmptyLog();
    // One factor is a number above the range and ends at 1; the other is no number at all and ends
    // at 0.
    const std::string path = WriteScene("<RoadsideBomb Coords=\"1,2\" SizeFactor=\"1e30\" AgeFactor=\"nan\"/>\n");
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
    ASSERT_EQ(1, CRoadsideBomb::GetBombCount());
    EXPECT_EQ(1, CRoadsideBomb::GetFirst()->GetSizeFactor());
    EXPECT_EQ(0, CRoadsideBomb::GetFirst()->GetAgeFactor());
    const std::vector<std::string> log = testsupport::LogLines();
    // Exactly one line per field is wanted, so a value reported twice fails as well as one passed
    // over in silence.
    for (const char* field : {"SizeFactor", "AgeFactor"})
        EXPECT_EQ(1, std::count_if(log.begin(), log.end(), [&](const std::string& line) {
                      // The text as written and what is used instead.
                      return line.find(path + ": " + field + " \"") != std::string::npos &&
                             line.find(" is used") != std::string::npos;
                  })) << field;
}

} // namespace
