// Menus from templates, their state and scripted tracking; accelerator
// tables against key and character messages; drop records.
#include "support/NestedMenuTemplate.h"
#include "platform/input/KeyState.h"
#include "platform/win/Accelerators.h"
#include "platform/win/DialogProc.h"
#include "platform/win/DropFiles.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageQueue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The window procedure is a plain function with no object to write to, so its record is a global
// that tests clear before they rely on it.
std::vector<Sent> g_sent;
// Items the owner greys when their pop-up opens.
UINT g_greyOnOpen = 0;

// Stands in for the owner's window procedure: it records every message and, when asked, greys an
// item at the moment its pop-up opens.
LRESULT RecordingProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    g_sent.push_back({uMsg, wParam, lParam});
    // The message carries the opening pop-up's handle in wParam, so the item is changed in the
    // very menu about to be shown.
    if (uMsg == WM_INITMENUPOPUP && g_greyOnOpen)
        EnableMenuItem(reinterpret_cast<HMENU>(wParam), g_greyOnOpen, MF_BYCOMMAND | MF_GRAYED);
    return 0;
}

// No window exists behind this handle. It only has to be the same value each time, so that the
// procedure registered for it is found again.
HWND Owner() { return reinterpret_cast<HWND>(std::uintptr_t(0x5150)); }

// A reference to the array, not a pointer, keeps its length available to std::size.
const auto& kTemplate = testsupport::kNestedMenuTemplate;
constexpr int kTemplateId = 9001;

class MenuTest : public testing::Test {
protected:
    // The template must be registered before LoadMenu can find it by id. History, queue and
    // recorded messages outlive a single test, so they are emptied here.
    void SetUp() override
    {
        platform::RegisterMenuTemplate(kTemplateId, kTemplate, int(std::size(kTemplate)));
        platform::SetDialogProc(Owner(), RecordingProc);
        platform::MenuService::ClearHistory();
        platform::ClearMessageQueue();
        g_sent.clear();
        g_greyOnOpen = 0;
        m_menu = LoadMenu(nullptr, kTemplateId);
    }
    // Removing the procedure and emptying the queue keeps this test's owner and messages from
    // reaching the next one.
    void TearDown() override
    {
        DestroyMenu(m_menu);
        platform::SetDialogProc(Owner(), nullptr);
        platform::ClearMessageQueue();
    }

    // Empties the whole queue but returns only the command ids, in posting order; a second call
    // straight after finds nothing.
    std::vector<UINT> Posted()
    {
        std::vector<UINT> commands;
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == WM_COMMAND)
                commands.push_back(UINT(msg.wParam));
        return commands;
    }

    HMENU m_menu = nullptr;
};

TEST_F(MenuTest, aTemplateNestsItsPopupsAndFindsCommandsAtAnyDepth)
{
    // The pop-up holds command 10, a separator, a nested pop-up and command 40, in that order.
    HMENU popup = GetSubMenu(m_menu, 0);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(4, GetMenuItemCount(popup));
    EXPECT_EQ(10u, GetMenuItemID(popup, 0));
    EXPECT_EQ(0u, GetMenuItemID(popup, 1)) << "a separator";
    EXPECT_EQ(UINT(-1), GetMenuItemID(popup, 2)) << "a pop-up";
    EXPECT_EQ(40u, GetMenuItemID(popup, 3));
    EXPECT_EQ(UINT(MF_POPUP), GetMenuState(popup, 2, MF_BYPOSITION));
    EXPECT_EQ(UINT(MF_SEPARATOR), GetMenuState(popup, 1, MF_BYPOSITION));
    EXPECT_EQ(UINT(-1), GetMenuState(popup, 99, MF_BYCOMMAND));

    // State by command reaches the deepest item, and the setters give back
    // what was there.
    EXPECT_EQ(UINT(MF_ENABLED), EnableMenuItem(m_menu, 30, MF_BYCOMMAND | MF_GRAYED));
    // Greyed and checked are separate flags. Each setter returns only its own previous flag, so
    // enabling the item again later reports MF_GRAYED and leaves the check mark in place.
    EXPECT_EQ(UINT(MF_UNCHECKED), CheckMenuItem(m_menu, 30, MF_BYCOMMAND | MF_CHECKED));
    EXPECT_EQ(UINT(MF_GRAYED | MF_CHECKED), GetMenuState(m_menu, 30, MF_BYCOMMAND));
    EXPECT_EQ(UINT(MF_GRAYED), EnableMenuItem(m_menu, 30, MF_BYCOMMAND | MF_ENABLED));
    EXPECT_EQ(UINT(MF_CHECKED), GetMenuState(m_menu, 30, MF_BYCOMMAND));
    char text[8];
    // The returned length, 3, leaves out the terminating NUL.
    EXPECT_EQ(3, GetMenuString(popup, 2, text, sizeof text, MF_BYPOSITION));
    EXPECT_STREQ("Sub", text);
    EXPECT_EQ(nullptr, LoadMenu(nullptr, kTemplateId + 1));
}

TEST_F(MenuTest, aReturnedCommandComesBackInsteadOfBeingPosted)
{
    HMENU popup = GetSubMenu(m_menu, 0);
    // The choice is queued before tracking starts, because no user is there to pick an item while
    // the menu is open.
    platform::MenuService::QueueChoice(40);
    EXPECT_EQ(40, TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, Owner(), nullptr));
    EXPECT_TRUE(Posted().empty());
    platform::MenuService::QueueChoice(0);
    EXPECT_EQ(0, TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, Owner(), nullptr)) << "nothing chosen";
    // Command 40 is enabled when tracking starts and greyed by the owner's procedure as the pop-up
    // opens, so the choice has to be checked against the state after that message.
    g_greyOnOpen = 40;
    platform::MenuService::QueueChoice(40);
    EXPECT_EQ(0, TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, Owner(), nullptr)) << "greyed as it opened";
    EXPECT_TRUE(Posted().empty());
}

// One message with the modifiers held during it. The name also becomes part of the test's name.
struct AccelCase {
    const char* name;
    UINT message;
    WPARAM key;
    std::vector<UINT> held;
    int command; // 0: not translated
};

class AcceleratorTest : public testing::TestWithParam<AccelCase> {};

TEST_P(AcceleratorTest, aKeyIsACommandOnlyWithExactlyItsModifiers)
{
    // Four entries share the letter S or the Alt modifier, so a loose match would pick the wrong
    // command. The entry without FVIRTKEY is matched against characters, not keys.
    const ACCEL entries[] = {
        {FVIRTKEY, 'S', 599},           {FVIRTKEY | FCONTROL, 'S', 240}, {FVIRTKEY | FALT, 'S', 302},
        {FVIRTKEY | FALT, VK_RETURN, 413}, {0, 96, 354},                 {FVIRTKEY, VK_ESCAPE, 40006},
    };
    HACCEL table = CreateAcceleratorTable(entries, int(std::size(entries)));
    platform::SetDialogProc(Owner(), RecordingProc);
    g_sent.clear();
    const AccelCase& c = GetParam();
    // A key message names only its own key; the modifiers are looked up in the key state, so they
    // are pressed there first.
    for (UINT vk : c.held)
        platform::input::SetKeyDown(vk, true);
    MSG msg{Owner(), c.message, c.key, 0, 0, {}};
    const int translated = TranslateAccelerator(Owner(), table, &msg);
    // Everything shared is put back before the first check, so a failing case cannot leave keys
    // held or a procedure registered for the next one.
    platform::input::ReleaseAllKeys();
    platform::SetDialogProc(Owner(), nullptr);
    DestroyAcceleratorTable(table);

    EXPECT_EQ(c.command != 0, translated != 0);
    if (c.command) {
        // The assertion stops the test before the first element of an empty list could be read.
        ASSERT_EQ(1u, g_sent.size());
        EXPECT_EQ(WM_COMMAND, g_sent[0].message);
        EXPECT_EQ(MAKEWPARAM(c.command, 1), g_sent[0].wParam) << "the high word marks an accelerator";
    } else {
        EXPECT_TRUE(g_sent.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AcceleratorTest,
    testing::Values(AccelCase{"plain S", WM_KEYDOWN, 'S', {}, 599},
                    AccelCase{"Ctrl+S", WM_KEYDOWN, 'S', {VK_CONTROL}, 240},
                    AccelCase{"Alt+S as a system key", WM_SYSKEYDOWN, 'S', {VK_MENU}, 302},
                    AccelCase{"Ctrl+Alt+S is none of them", WM_KEYDOWN, 'S', {VK_CONTROL, VK_MENU}, 0},
                    AccelCase{"Shift+S is not S", WM_KEYDOWN, 'S', {VK_SHIFT}, 0},
                    AccelCase{"Alt+Enter", WM_KEYDOWN, VK_RETURN, {VK_MENU}, 413},
                    AccelCase{"Enter alone", WM_KEYDOWN, VK_RETURN, {}, 0},
                    AccelCase{"the grave accent as a character", WM_CHAR, 96, {}, 354},
                    AccelCase{"a key with the accent's code is no character", WM_KEYDOWN, 96, {}, 0},
                    AccelCase{"a key's release", WM_KEYUP, 'S', {}, 0},
                    AccelCase{"S as a character", WM_CHAR, 'S', {}, 0},
                    AccelCase{"Esc", WM_KEYDOWN, VK_ESCAPE, {}, 40006}),
    [](const testing::TestParamInfo<AccelCase>& info) {
        // Test names may hold only letters, digits and underscores, so "Ctrl+S" becomes "Ctrl_S".
        // Names that differ only in punctuation would collide. The cast is needed because isalnum
        // is undefined for negative characters.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(AcceleratorTableTest, aRegisteredTableLoadsByIdAndAMissingOneIsNull)
{
    const ACCEL entries[] = {{FVIRTKEY, 'K', 276}};
    platform::RegisterAcceleratorTable(4321, entries, 1);
    HACCEL table = LoadAccelerators(nullptr, 4321);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(nullptr, LoadAccelerators(nullptr, 4322));
    MSG msg{Owner(), WM_KEYDOWN, 'K', 0, 0, {}};
    EXPECT_EQ(0, TranslateAccelerator(Owner(), nullptr, &msg)) << "no table translates nothing";
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // Destroying the same table twice must be reported as a failure, not accepted again.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
}

TEST(DropFilesTest, aDropAnswersItsCountLengthsAndPathsUntilItIsFinished)
{
    // Counting from the number already open keeps the checks independent of drops made elsewhere.
    const int open = platform::OpenDropCount();
    HDROP drop = platform::CreateDrop({"/data/scene one.mob", "/x.sem"});
    // The index 0xFFFFFFFF asks for the number of files; a real index with no buffer asks for the
    // length of that path without its NUL.
    EXPECT_EQ(2u, DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0));
    EXPECT_EQ(19u, DragQueryFile(drop, 0, nullptr, 0));
    // Nineteen characters and the NUL fill this exactly. The x filling means the terminator must
    // come from the call.
    std::vector<char> buffer(20, 'x');
    EXPECT_EQ(19u, DragQueryFile(drop, 0, buffer.data(), 20));
    EXPECT_STREQ("/data/scene one.mob", buffer.data());
    // A short buffer gets what fits and its NUL.
    char shortBuffer[4];
    // The result is the 3 characters copied, not the full length of 6.
    EXPECT_EQ(3u, DragQueryFile(drop, 1, shortBuffer, sizeof shortBuffer));
    EXPECT_STREQ("/x.", shortBuffer);
    EXPECT_EQ(0u, DragQueryFile(drop, 2, shortBuffer, sizeof shortBuffer));
    EXPECT_EQ(open + 1, platform::OpenDropCount());
    DragFinish(drop);
    EXPECT_EQ(open, platform::OpenDropCount());
    EXPECT_EQ(0u, DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0)) << "a finished drop is gone";
    // Finishing a drop that is already gone must simply return.
    DragFinish(drop);
}

TEST(DropFilesTest, onlyAWindowThatSaidSoAcceptsDrops)
{
    // The flag can be withdrawn as well as set, and ending with FALSE leaves the shared owner
    // handle not accepting drops.
    DragAcceptFiles(Owner(), TRUE);
    EXPECT_TRUE(platform::AcceptsDroppedFiles(Owner()));
    DragAcceptFiles(Owner(), FALSE);
    EXPECT_FALSE(platform::AcceptsDroppedFiles(Owner()));
}

} // namespace
