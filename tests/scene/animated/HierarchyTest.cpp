/*
 * Checks how game objects hang together as parents and children, and how the selection is
 * reported. Each test starts from a chain of three probes, root, child and grandchild, then
 * attaches, detaches or deletes some of them and looks at the links that remain. Refusals are read
 * from the log, which is emptied before each step whose lines are counted. Selection changes are
 * read from the recorded window messages, and the notices to orphaned children from the calls the
 * probes record.
 */
#include "scene/objects/SceneProbe.h"

#include "app/services/AppMessages.h"
#include "support/LogLines.h"

namespace {

using namespace scenetest;

class HierarchyTest : public SceneTest {
protected:
    // The log is emptied before the chain is built, so an attachment refused here would show up in
    // a test's line count.
    void SetUp() override
    {
        SceneTest::SetUp();
        testsupport::StartEmptyLog();
        root = Make("root", OBJTYPE_BUILDING);
        child = Make("child", OBJTYPE_LIGHT);
        grandchild = Make("grandchild", OBJTYPE_TREE);
        child->Attach(root);
        grandchild->Attach(child);
    }

    // Children of p in sibling order.
    static Names ChildrenOf(CGameObject* p)
    {
        // A type of -1 asks for children of every type. The cast holds because the objects
        // attached in these tests are all probes.
        Names names;
        for (CGameObject* c = p->GetFirstChild(-1); c; c = c->GetNextSibling())
            names.push_back(static_cast<CProbe*>(c)->Name());
        return names;
    }

    CProbe* root = nullptr;
    CProbe* child = nullptr;
    CProbe* grandchild = nullptr;
};

TEST_F(HierarchyTest, anAttachmentThatWouldCloseALoopIsLoggedAndRefused)
{
    struct Case {
        const char* name;
        CProbe* object;
        CProbe* parent;
        // The messages name objects by number: 2 is the root, 18 the child and 12 the grandchild.
        const char* line;
    } cases[] = {
        {"itself", root, root, "ERROR: Attempt to attach 2 to 2 will result in hierarchy loop."},
        {"its child", root, child, "ERROR: Attempt to attach 2 to 18 will result in hierarchy loop."},
        {"its grandchild", root, grandchild, "ERROR: Attempt to attach 2 to 12 will result in hierarchy loop."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::StartEmptyLog();
        c.object->Attach(c.parent);
        ASSERT_EQ(1u, testsupport::LogLines().size());
        EXPECT_EQ(c.line, testsupport::LogLines()[0]);
        // A refusal must leave the whole chain as it was, seen from both ends: the parent links
        // and the lists of children.
        EXPECT_EQ(nullptr, root->GetParent());
        EXPECT_EQ(root, child->GetParent());
        EXPECT_EQ(child, grandchild->GetParent());
        EXPECT_EQ((Names{"child"}), ChildrenOf(root));
        EXPECT_EQ((Names{"grandchild"}), ChildrenOf(child));
    }
}

TEST_F(HierarchyTest, anObjectWithAParentIsRefusedEvenByTheSameParent)
{
    grandchild->Attach(child);
    ASSERT_EQ(1u, testsupport::LogLines().size());
    EXPECT_EQ("ERROR: Attempt to attach 12 to 18.  Object already has a parent.", testsupport::LogLines()[0]);
    EXPECT_EQ((Names{"grandchild"}), ChildrenOf(child));
}

TEST_F(HierarchyTest, childrenKeepAttachOrderAndDetachFromAnyPlace)
{
    CProbe* second = Make("second", OBJTYPE_TREE);
    CProbe* third = Make("third", OBJTYPE_LIGHT);
    second->Attach(root);
    third->Attach(root);
    EXPECT_EQ((Names{"child", "second", "third"}), ChildrenOf(root));
    EXPECT_EQ(child, root->GetFirstChild(-1));
    EXPECT_EQ(third, root->GetLastChild(-1));
    // With a type given, the search skips the others. The children are light, tree, light, so the
    // first and the last light differ while the only tree is found between them.
    EXPECT_EQ(second, root->GetFirstChild(OBJTYPE_TREE));
    EXPECT_EQ(third, root->GetLastChild(OBJTYPE_LIGHT));
    EXPECT_EQ(child, root->GetFirstChild(OBJTYPE_LIGHT));
    EXPECT_EQ(nullptr, root->GetFirstChild(OBJTYPE_STREET));

    // Taken from the middle first, then from the end, then the last one left, so each way of
    // closing the sibling list is used.
    second->Detach();
    EXPECT_EQ((Names{"child", "third"}), ChildrenOf(root));
    EXPECT_EQ(nullptr, second->GetParent());
    EXPECT_EQ(nullptr, second->GetNextSibling());
    third->Detach();
    child->Detach();
    EXPECT_EQ(nullptr, root->GetFirstChild(-1));
    EXPECT_EQ(nullptr, root->GetLastChild(-1));
    second->Detach(); // no parent: nothing
    // A detached object can be attached again.
    second->Attach(child);
    // The child has left the root but kept its own child, so the new one lines up behind it.
    EXPECT_EQ((Names{"grandchild", "second"}), ChildrenOf(child));
}

TEST_F(HierarchyTest, deletingAParentDetachesItsChildrenAndTellsThem)
{
    CProbe* shadow = Make("shadow");
    shadow->Attach(child);
    // Like a shadow volume, it goes with its parent.
    shadow->onParentDeleted = [](CProbe* self) { delete self; };
    delete child;
    EXPECT_FALSE(CGameObject::IsAlive(shadow));
    EXPECT_TRUE(CGameObject::IsAlive(grandchild));
    EXPECT_EQ(nullptr, grandchild->GetParent());
    EXPECT_EQ(nullptr, grandchild->GetNextSibling());
    EXPECT_EQ(nullptr, root->GetFirstChild(-1));
    EXPECT_EQ((Names{"grandchild", "shadow"}), Calls("orphaned"));
    // The root and the grandchild are left: the child was deleted, and the shadow deleted itself.
    EXPECT_EQ(2, CGameObject::GetObjectCount());
}

TEST_F(HierarchyTest, deletingTheSelectedObjectTellsTheMainWindowOfNoSelection)
{
    // Only a value to compare with; the messages are recorded and no such window exists.
    HWND window = reinterpret_cast<HWND>(0x1234);
    CGameObject::SetMainWindow(window);
    CGameObject::SetSelected(child);
    CGameObject::SetSelected(child);
    delete child;
    EXPECT_EQ(nullptr, CGameObject::GetSelected());

    const auto& sent = CMessageService::GetRecorded();
    ASSERT_EQ(3u, sent.size());
    // Each message carries the former selection in wParam and the new one in lParam, so deleting
    // the selected object reads as a change from child to 0.
    struct Expected {
        WPARAM previous;
        LPARAM selected;
    } expected[] = {
        {0, reinterpret_cast<LPARAM>(child)},
        // Selecting the selected object tells the window again.
        {reinterpret_cast<WPARAM>(child), reinterpret_cast<LPARAM>(child)},
        {reinterpret_cast<WPARAM>(child), 0},
    };
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window, sent[i].hWnd);
        EXPECT_EQ(WM_APP_SELECTION_CHANGED, sent[i].uMsg);
        EXPECT_FALSE(sent[i].bPosted);
        EXPECT_EQ(expected[i].previous, sent[i].wParam);
        EXPECT_EQ(expected[i].selected, sent[i].lParam);
    }
}

TEST_F(HierarchyTest, withoutAMainWindowSelectionSendsNothing)
{
    CGameObject::SetSelected(root);
    EXPECT_EQ(root, CGameObject::GetSelected());
    EXPECT_TRUE(CMessageService::GetRecorded().empty());
}

} // namespace
