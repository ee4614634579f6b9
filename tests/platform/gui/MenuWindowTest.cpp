// The pop-up menu, the key filter and file drops on a real window: what the
// owner is asked as a menu opens and what is posted, keys that become
// commands, and a drop delivered as WM_DROPFILES.
#include "support/DroppedFiles.h"
#include "support/NestedMenuTemplate.h"
#include "platform/input/KeyState.h"
#include "platform/win/Accelerators.h"
#include "platform/win/DropFiles.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/win/Windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Each message the window procedure gets, in order of arrival. Tests empty it before the step they
// look at.
std::vector<Sent> g_sent;
std::vector<std::string> g_dropped;
// Items the owner greys when their pop-up opens.
UINT g_greyOnOpen = 0;

// Records a message before acting on it. Greying happens inside WM_INITMENUPOPUP, whose wParam is
// the opening menu, as a program updates its items just before they show; the zero default greys
// nothing.
LRESULT RecordingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    g_sent.push_back({uMsg, wParam, lParam});
    if (uMsg == WM_INITMENUPOPUP && g_greyOnOpen)
        EnableMenuItem(reinterpret_cast<HMENU>(wParam), g_greyOnOpen, MF_BYCOMMAND | MF_GRAYED);
    if (uMsg == WM_DROPFILES)
        for (const std::string& file : testsupport::DroppedFiles(wParam))
            g_dropped.push_back(file);
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

const auto& kTemplate = testsupport::kNestedMenuTemplate;
// SetUp registers the template under this id, and LoadMenu then builds the menu from it.
constexpr int kTemplateId = 9002;

class MenuWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_sent.clear();
        g_dropped.clear();
        g_greyOnOpen = 0;
        WNDCLASS windowClass{0, RecordingProc, nullptr, nullptr, "Menu Test Window"};
        RegisterClass(&windowClass);
        m_hWnd = CreateWindow("Menu Test Window", "Test", WS_POPUP | WS_VISIBLE, 20, 30, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_hWnd);
        QApplication::processEvents();
        platform::RegisterMenuTemplate(kTemplateId, kTemplate, int(std::size(kTemplate)));
        m_menu = LoadMenu(nullptr, kTemplateId);
        platform::MenuService::ClearHistory();
        platform::ClearMessageQueue();
        // Creating and showing the window sent messages too; they are dropped so that a test
        // starts with an empty record.
        g_sent.clear();
    }
    void TearDown() override
    {
        // The key test's filter refers to that test's local variables, so it has to go before any
        // further message could reach it. The menu was not given to the window at creation and is
        // destroyed separately.
        platform::SetKeyMessageFilter(nullptr);
        DestroyMenu(m_menu);
        DestroyWindow(m_hWnd);
        QApplication::processEvents();
        platform::ClearMessageQueue();
    }

    // Empties the whole message queue and returns the WM_COMMAND parameters in posting order.
    // Other messages are thrown away, so a second call finds only what was posted since.
    std::vector<UINT> Posted()
    {
        std::vector<UINT> commands;
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == WM_COMMAND)
                commands.push_back(UINT(msg.wParam));
        return commands;
    }

    std::vector<Sent> Of(UINT message)
    {
        std::vector<Sent> found;
        for (const Sent& s : g_sent)
            if (s.message == message)
                found.push_back(s);
        return found;
    }

    HWND m_hWnd = nullptr;
    HMENU m_menu = nullptr;
};

TEST_F(MenuWindowTest, trackingOpensEachPopupOnTheWayAndPostsOnlyAnEnabledChoice)
{
    // grey is the item the owner disables as a pop-up opens, 0 for none. A choice of 0 stands for
    // a menu closed without choosing.
    struct Case {
        const char* name;
        UINT choice;
        UINT grey;
        std::vector<WPARAM> opened; // the pop-ups the owner is asked about
        // The position of each pop-up in its parent, as WM_INITMENUPOPUP carries it in lParam.
        // Item 30 gives 0, 2, 1: the tracked pop-up, then its item 2, then item 1 of that one.
        std::vector<LPARAM> indexes;
        std::vector<UINT> posted;
    };
    // Fetched by the same positions 0, 2 and 1, so that the handles can be compared with the
    // wParam of the messages.
    HMENU popup = GetSubMenu(m_menu, 0);
    HMENU sub = GetSubMenu(popup, 2);
    HMENU deeper = GetSubMenu(sub, 1);
    auto w = [](HMENU h) { return reinterpret_cast<WPARAM>(h); };
    const Case cases[] = {
        {"a top item", 10, 0, {w(popup)}, {0}, {10}},
        {"three levels down", 30, 0, {w(popup), w(sub), w(deeper)}, {0, 2, 1}, {30}},
        {"dismissed", 0, 0, {w(popup)}, {0}, {}},
        {"greyed as it opened", 20, 20, {w(popup), w(sub)}, {0, 2}, {}},
        {"not in the menu", 77, 0, {w(popup)}, {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_sent.clear();
        g_greyOnOpen = c.grey;
        // The cases share one menu, so item 20 is enabled again in case an earlier case left it
        // grey.
        EnableMenuItem(m_menu, 20, MF_BYCOMMAND | MF_ENABLED);
        // Queued before the menu is tracked, so TrackPopupMenu finds its answer waiting and needs
        // no user.
        platform::MenuService::QueueChoice(c.choice);
        // Success means that the menu was shown and closed. It is TRUE even when the choice was
        // dismissed, greyed or unknown; what was chosen shows only in the posted command.
        EXPECT_TRUE(TrackPopupMenu(popup, TPM_VERTICAL, 30, 40, 0, m_hWnd, nullptr));
        std::vector<WPARAM> opened;
        std::vector<LPARAM> indexes;
        for (const Sent& s : g_sent) {
            if (s.message == WM_INITMENUPOPUP) {
                opened.push_back(s.wParam);
                indexes.push_back(s.lParam);
            }
        }
        EXPECT_EQ(c.opened, opened);
        EXPECT_EQ(c.indexes, indexes);
        // Guards front and back below and makes them two different messages: the loop's start and
        // end must enclose everything the owner was sent.
        ASSERT_GE(g_sent.size(), 2u);
        EXPECT_EQ(WM_ENTERMENULOOP, g_sent.front().message);
        EXPECT_EQ(WM_EXITMENULOOP, g_sent.back().message);
        EXPECT_EQ(c.posted, Posted());
        const auto& record = platform::MenuService::History().back();
        EXPECT_EQ(30, record.x);
        EXPECT_EQ(40, record.y);
        // The history says whether a command went out, so it must be false for the three cases
        // that post nothing.
        EXPECT_EQ(!c.posted.empty(), record.posted);
    }
}


TEST_F(MenuWindowTest, aKeyTheFilterTakesReachesTheWindowNeitherAsKeyNorAsCharacter)
{
    // One entry of each kind: a virtual key with Ctrl for command 310, and a plain character, 96,
    // the grave accent, for command 354. The first is matched on WM_KEYDOWN, the second on
    // WM_CHAR.
    const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'F', 310}, {0, 96, 354}};
    HACCEL table = CreateAcceleratorTable(entries, int(std::size(entries)));
    // The filter sees a message before the window does, and a true result keeps it from the
    // window.
    platform::SetKeyMessageFilter([&](MSG* pMsg) { return TranslateAccelerator(m_hWnd, table, pMsg) != 0; });
    QWidget* widget = platform::WidgetFromHandle(m_hWnd);
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        WPARAM command; // 0: the window gets the key itself
    } cases[] = {
        {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, QString(QChar(6)), MAKEWPARAM(310, 1)},
        {"F alone", Qt::Key_F, Qt::NoModifier, "f", 0},
        {"the grave accent", Qt::Key_QuoteLeft, Qt::NoModifier, "`", MAKEWPARAM(354, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_sent.clear();
        // The accelerator's FCONTROL is checked against the key state, so Ctrl has to go down
        // first. Its own messages are then dropped, leaving only those of the key under test.
        if (c.modifiers & Qt::ControlModifier) {
            QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
            QApplication::sendEvent(widget, &ctrl);
            g_sent.clear();
        }
        QKeyEvent down(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QApplication::sendEvent(widget, &down);
        // Brings Ctrl up again; still held, it would turn the next case, F alone, into Ctrl+F.
        platform::input::ReleaseAllKeys();
        const auto commands = Of(WM_COMMAND);
        const auto chars = Of(WM_CHAR);
        if (c.command) {
            ASSERT_EQ(1u, commands.size());
            // The high word 1 marks a command that came from an accelerator: MAKEWPARAM(310, 1) is
            // 0x00010136.
            EXPECT_EQ(c.command, commands[0].wParam);
            EXPECT_TRUE(chars.empty());
            // The grave accent's key is no command: only its character is.
            EXPECT_EQ(c.key == Qt::Key_QuoteLeft ? 1u : 0u, Of(WM_KEYDOWN).size());
        } else {
            // No entry matches a plain F, so the window gets the character and no command.
            EXPECT_TRUE(commands.empty());
            EXPECT_EQ(1u, chars.size());
        }
    }
    DestroyAcceleratorTable(table);
}

TEST_F(MenuWindowTest, aDropOfLocalFilesArrivesOnlyAtAWindowThatAcceptsThem)
{
    QWidget* widget = platform::WidgetFromHandle(m_hWnd);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.mob"), QUrl::fromLocalFile("/tmp/b c.sem")});
    // Taken before any drop, so the check at the end of each round finds a record left open by
    // that round.
    const int open = platform::OpenDropCount();
    for (BOOL accept : {FALSE, TRUE}) {
        SCOPED_TRACE(accept);
        g_dropped.clear();
        DragAcceptFiles(m_hWnd, accept);
        // As the desktop delivers one: the drag enters, then drops.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        EXPECT_EQ(accept != FALSE, enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Sent even when the drag was refused on entering, so a window that does not accept files
        // must also ignore the drop itself.
        QApplication::sendEvent(widget, &drop);
        const std::vector<std::string> both = {"/tmp/a.mob", "/tmp/b c.sem"};
        // Both files arrive in order as plain paths, and the space in the second neither splits it
        // nor comes out escaped.
        EXPECT_EQ(accept ? both : std::vector<std::string>(), g_dropped);
        EXPECT_EQ(open, platform::OpenDropCount()) << "the drop record is released";
    }
    DragAcceptFiles(m_hWnd, FALSE);
}

} // namespace
