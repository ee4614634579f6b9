/*
 * Checks the global object list: its order in each pass, what happens when objects come and go
 * during an update, saving, bulk deletion, and the separate moving list. The probes write every
 * call into the journal, and Calls picks out the names for one kind of call, so most tests run a
 * pass and compare names. Since the list outlives a loop's turn, looped cases empty it themselves.
 */
#include "SceneProbe.h"

#include <cstring>

namespace {

using namespace scenetest;

using GameObjectListTest = SceneTest;

TEST_F(GameObjectListTest, creationOrderIsTheOrderOfEveryPass)
{
    Make("a");
    CProbe* b = Make("b");
    Make("c");
    Make("d");
    // Taking one from the middle checks that a is joined to c again and the order of the rest
    // holds.
    delete b;
    EXPECT_EQ(3, CGameObject::GetObjectCount());

    CGameObject::FrameMoveAll(1, 0.1f, 1);
    CGameObject::RenderAll(nullptr);
    // The argument becomes part of the journal entry, hence "archive1" below.
    CGameObject::ArchiveAll(1);
    EXPECT_EQ((Names{"a", "c", "d"}), Calls("move"));
    EXPECT_EQ((Names{"a", "c", "d"}), Calls("render"));
    EXPECT_EQ((Names{"a", "c", "d"}), Calls("archive1"));
    EXPECT_FLOAT_EQ(1.0f, CGameObject::GetTime());
    EXPECT_FLOAT_EQ(0.1f, CGameObject::GetElapsedTime());
}

// Objects a, b, c, d; one of them deletes one object in its update.
struct DeletionCase {
    const char* name;
    // Deleter and victim are indexes into the four probes. With 1 and 2, b deletes c before its
    // turn, so a, b and d are updated; with 2 and 1, b has already had its turn and stays in the
    // expected names.
    int deleter;
    int victim;
    Names updated;
};

class FrameMoveDeletionTest : public SceneTest, public testing::WithParamInterface<DeletionCase> {};

TEST_P(FrameMoveDeletionTest, theUpdatePassSurvivesAndSkipsOnlyTheDeleted)
{
    const DeletionCase& c = GetParam();
    CProbe* probes[4] = {Make("a"), Make("b"), Make("c"), Make("d")};
    CProbe* victim = probes[c.victim];
    probes[c.deleter]->onFrameMove = [victim](CProbe*) { delete victim; };

    CGameObject::FrameMoveAll(0, 0, 1);
    EXPECT_EQ(c.updated, Calls("move"));
    EXPECT_EQ(3, CGameObject::GetObjectCount());
    // The pointer dangles by now; IsAlive must answer for it without reading the object.
    EXPECT_FALSE(CGameObject::IsAlive(victim));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameMoveDeletionTest,
    testing::Values(DeletionCase{"itself", 1, 1, {"a", "b", "c", "d"}},
                    DeletionCase{"theNextObject", 1, 2, {"a", "b", "d"}},
                    DeletionCase{"thePreviousObject", 2, 1, {"a", "b", "c", "d"}},
                    DeletionCase{"theLastObjectItself", 3, 3, {"a", "b", "c", "d"}},
                    DeletionCase{"theLastObjectFromTheFirst", 0, 3, {"a", "b", "c"}}),
    [](const testing::TestParamInfo<DeletionCase>& info) { return info.param.name; });

TEST_F(GameObjectListTest, anObjectMadeDuringTheUpdateIsUpdatedThisFrameUnlessTheLastMadeIt)
{
    struct Case {
        int creator;
        Names firstFrame;
    } cases[] = {
        {0, {"a", "b", "new"}},
        {1, {"a", "b"}}, // b is the last object: its saved next was null
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creator);
        // Drops the moves of the case before, which Calls would otherwise return as well.
        journal.clear();
        CProbe* probes[2] = {Make("a"), Make("b")};
        probes[c.creator]->onFrameMove = [this](CProbe* self) {
            Make("new");
            // Clearing the handler keeps the second pass from making another object. It comes last
            // because it discards the lambda that is running.
            self->onFrameMove = nullptr;
        };
        CGameObject::FrameMoveAll(0, 0, 1);
        EXPECT_EQ(c.firstFrame, Calls("move"));
        journal.clear();
        CGameObject::FrameMoveAll(0, 0, 1);
        EXPECT_EQ((Names{"a", "b", "new"}), Calls("move"));
        CGameObject::DeleteAll();
    }
}

TEST_F(GameObjectListTest, saveAllWritesEveryObjectsElementInListOrder)
{
    Make("Street");
    Make("Building");
    Make("Light");
    CXmlDocument doc;
    XMLNODE scene = doc.AddElement(nullptr, "Scene", nullptr);
    CGameObject::SaveAll(&doc, scene);

    Names written;
    XMLNODE child = doc.FindChild(scene, nullptr);
    while (child != INVALID_XMLNODE) {
        char name[32];
        doc.CopyNodeName(child, name, sizeof(name));
        written.push_back(name);
        // The sibling is looked up from the child's handle, so this must come before the release.
        // Each handle the walk receives is released once.
        XMLNODE next = doc.GetNextSibling(child);
        doc.ReleaseNode(child);
        child = next;
    }
    doc.ReleaseNode(scene);
    EXPECT_EQ((Names{"Street", "Building", "Light"}), written);
}

TEST_F(GameObjectListTest, deleteAllEmptiesTheListAndEveryPassThenDoesNothing)
{
    CProbe* parent = Make("parent");
    // An attached child puts a parent link into the list, so DeleteAll has to cope with a pair as
    // well as with loose objects.
    Make("child")->Attach(parent);
    Make("other");
    CGameObject::DeleteAll();
    EXPECT_EQ(0, CGameObject::GetObjectCount());
    EXPECT_EQ(nullptr, CGameObject::GetFirst());

    // Removes the entries that the deletions wrote, so that an empty journal at the end speaks for
    // the passes alone.
    journal.clear();
    CGameObject::FrameMoveAll(0, 0, 1);
    CGameObject::RenderAll(nullptr);
    CGameObject::CollideAll();
    CGameObject::ArchiveAll(0);
    // Arbitrary start values: an empty scene must return false and leave the output as it was.
    float minX = 7, maxX = 7, minY = 7, maxY = 7;
    EXPECT_FALSE(CGameObject::GetSceneExtent(&minX, &maxX, &minY, &maxY));
    EXPECT_EQ(7, minX);
    EXPECT_TRUE(journal.empty());
}

TEST_F(GameObjectListTest, isAliveIsSafeWithADeletedObject)
{
    CProbe* a = Make("a");
    CProbe* b = Make("b");
    delete a;
    EXPECT_EQ(0, CGameObject::IsAlive(a));
    EXPECT_EQ(1, CGameObject::IsAlive(b));
    CGameObject::DeleteIfAlive(a); // must not delete twice
    CGameObject::DeleteIfAlive(nullptr);
    CGameObject::DeleteIfAlive(b);
    EXPECT_EQ(0, CGameObject::GetObjectCount());
    // One entry for each object shows that the second request for a deleted nothing.
    EXPECT_EQ((Names{"a", "b"}), Calls("deleted"));
}

TEST_F(GameObjectListTest, theMovingListKeepsItsOwnOrderAndTheWholeFlagWord)
{
    CProbe* a = Make("a");
    CProbe* b = Make("b");
    // Set before joining to show that the word is replaced, not added to: 0x30 becomes 1, not
    // 0x31. b also joins before a, the reverse of their creation, so the two lists differ in
    // order.
    b->SetCollisionFlags(0x30);
    b->AddToMovingList();
    a->AddToMovingList();
    a->AddToMovingList(); // already on it: nothing
    EXPECT_EQ(b, CGameObject::GetFirstMoving());
    EXPECT_EQ(a, b->GetNextMoving());
    EXPECT_EQ(nullptr, a->GetNextMoving());
    // Joining sets the whole word to 1, leaving clears it.
    EXPECT_EQ(1u, b->GetCollisionFlags());
    b->SetCollisionFlags(CGameObject::kOnMovingList | CGameObject::kReceivesCollisions);
    b->RemoveFromMovingList();
    EXPECT_EQ(0u, b->GetCollisionFlags());
    EXPECT_EQ(a, CGameObject::GetFirstMoving());
    // Deleting an object must also take it off the moving list, or the list's head would point at
    // freed memory.
    delete a;
    EXPECT_EQ(nullptr, CGameObject::GetFirstMoving());
}

TEST_F(GameObjectListTest, theBaseOperationsAnswerWithTheirDefaults)
{
    CProbe* a = Make("a");
    D3DXMatrixTranslation(a->GetWorldMatrix(), 1, 2, 3);
    D3DXVECTOR3 position;
    EXPECT_EQ(&position, a->GetPosition(&position));
    EXPECT_EQ(D3DXVECTOR3(1, 2, 3), position);

    // The base's name is empty; it needs room for the terminator.
    char buf[4] = "xyz";
    // The qualified call bypasses the probe's own override and reaches the base. With size 0 it
    // returns 1 and leaves the buffer alone; with size 1 it returns 0 and writes just the
    // terminator.
    EXPECT_EQ(1, a->CGameObject::GetName(buf, 0));
    EXPECT_EQ('x', buf[0]);
    EXPECT_EQ(0, a->CGameObject::GetName(buf, 1));
    EXPECT_EQ('\0', buf[0]);

    EXPECT_EQ(FLT_MAX, a->CGameObject::Pick(a->GetWorldMatrix(), &position));
    D3DXMATRIX m;
    EXPECT_EQ(FLT_MAX, a->GetChaseCameraMatrix(&m));
    EXPECT_FALSE(a->GetCameraMatrix(&m));
    EXPECT_EQ(OBJTYPE_NONE, a->CGameObject::GetType());
    EXPECT_EQ(S_OK, a->CGameObject::InitDeviceObjects(nullptr));
}

TEST_F(GameObjectListTest, setColorFillsDiffuseAndAmbientFromTheArgbChannels)
{
    CProbe* a = Make("a");
    // Nonzero values first, so that the clearing checked at the end can be seen.
    a->GetMaterial()->Specular = {1, 1, 1, 1};
    a->GetMaterial()->Power = 8;
    // Alpha is the top byte, then red, green and blue: 0x80 is 128, 0xFF is 255, 0x40 is 64 and
    // the last is 0, each divided by 255.
    a->SetColor(0x80FF4000);
    const D3DMATERIAL9& m = *a->GetMaterial();
    EXPECT_FLOAT_EQ(1.0f, m.Diffuse.r);
    EXPECT_FLOAT_EQ(64 / 255.0f, m.Diffuse.g);
    EXPECT_FLOAT_EQ(0.0f, m.Diffuse.b);
    EXPECT_FLOAT_EQ(128 / 255.0f, m.Diffuse.a);
    EXPECT_EQ(0, std::memcmp(&m.Diffuse, &m.Ambient, sizeof(m.Diffuse)));
    // The rest of the material is cleared.
    EXPECT_EQ(0.0f, m.Specular.r);
    EXPECT_EQ(0.0f, m.Power);
}

} // namespace
