// The program's 8-bit text on the windows of this system, and names of this
// system dropped on the program's window: each arrives in the other's
// encoding, and a name the program cannot hold is refused and said.
#include "platform/fs/NativeName.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/DropFiles.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/win/Windows.h"
#include "support/DroppedFiles.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The window procedure is a plain function without access to the fixture, so the names of a drop
// land in this global. SetUp and each drop case empty it first; what it holds afterwards came from
// that case.
std::vector<std::string> g_droppedNames;

// Each WM_DROPFILES replaces the list instead of adding to it, so two drops in a row would leave
// only the second one's names. The message still goes on to DefWindowProc like the others.
LRESULT NameDropProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_DROPFILES)
        g_droppedNames = testsupport::DroppedFiles(wParam);
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

// Letters of the code page that Latin-1 lacks, and one it shares.
constexpr const char* kCodePageText = "\x80 \x8C\x9C \x93q\x94 caf\xE9";
// The same text in UTF-8, letter for letter: byte 0x80 is U+20AC, 0x8C and 0x9C are U+0152 and
// U+0153, 0x93 and 0x94 the curly quotes. Reading the bytes as Latin-1 would get only the last
// letter, 0xE9, right and fail the comparison.
const QString kCodePageTextShown = QString::fromUtf8("\xE2\x82\xAC \xC5\x92\xC5\x93 \xE2\x80\x9Cq\xE2\x80\x9D caf\xC3\xA9");

class ProgramTextWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_droppedNames.clear();
        WNDCLASS windowClass{0, NameDropProc, nullptr, nullptr, "Program Text Window"};
        RegisterClass(&windowClass);
        m_hWnd = CreateWindow("Program Text Window", kCodePageText, WS_POPUP | WS_CAPTION, 20, 30, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_hWnd);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The drop test's sink writes into a vector local to that test, which is gone by now. It
        // is taken out before the window is destroyed and events run, so that nothing they report
        // can reach it, and here so that it also goes after a failed assertion.
        platform::fs::SetRefusedFileSink(nullptr);
        DestroyWindow(m_hWnd);
        QApplication::processEvents();
    }

    HWND m_hWnd = nullptr;
};

TEST_F(ProgramTextWindowsTest, titlesAndBoxesShowTheCodePagesLetters)
{
    QWidget* window = platform::WidgetFromHandle(m_hWnd);
    EXPECT_EQ(kCodePageTextShown, window->windowTitle()) << "the title a window is made with";
    SetWindowText(m_hWnd, "");
    SetWindowText(m_hWnd, kCodePageText);
    EXPECT_EQ(kCodePageTextShown, window->windowTitle()) << "a title set later";

    // Unscripted, MessageBox opens a real QMessageBox that the timer can find. The setting belongs
    // to the whole process, so it is put back once the box has closed.
    platform::MessageBoxService::SetScripted(false);
    QString caption, text;
    // MessageBox returns only after the box closes, so the look inside must be queued beforehand
    // and runs from the box's own event loop. It copies both texts out before closing the box, and
    // they are compared after the call.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, box);
        caption = box->windowTitle();
        text = box->text();
        box->done(QMessageBox::Ok);
    });
    MessageBox(m_hWnd, kCodePageText, kCodePageText, MB_OK);
    platform::MessageBoxService::SetScripted(true);
    EXPECT_EQ(kCodePageTextShown, caption) << "a box's caption";
    EXPECT_EQ(kCodePageTextShown, text) << "a box's text";
}

TEST_F(ProgramTextWindowsTest, aDroppedFileArrivesByItsProgramNameOrIsRefusedAndSaid)
{
    std::vector<std::string> said;
    platform::fs::SetRefusedFileSink([&](const std::string& file, const std::string& reason) {
        said.push_back(platform::fs::ShownNativeName(file) + ": " + reason);
    });
    struct Case {
        const char* what;
        const char* native;
        const char* program; // null: refused
    } cases[] = {
        {"ASCII", "/tmp/Town.mis", "/tmp/Town.mis"},
        {"a letter of the code page", "/tmp/Re\xC3\xA7on.mis", "/tmp/Re\xE7on.mis"},
        {"a letter beyond the code page", "/tmp/Town\xE4\xBA\x94.mis", nullptr},
        // The working folder's own name holds a letter beyond the code page:
        // its files are named from there, as the program reads them.
        {"in a working folder the code page cannot name", "Town.mis", "Town.mis"},
    };
    testsupport::TempFolder folder;
    // The folder's name ends in U+4E94, which Windows-1252 lacks, so a full path through it has no
    // form in the program's text.
    const std::filesystem::path working = folder.Path() / "Run \xE4\xBA\x94";
    std::filesystem::create_directories(working);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(working);
    DragAcceptFiles(m_hWnd, TRUE);
    QWidget* widget = platform::WidgetFromHandle(m_hWnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_droppedNames.clear();
        said.clear();
        QMimeData data;
        // An absolute right-hand side replaces the left one in a path join: the first three cases
        // stay "/tmp/..." and only "Town.mis" lands in the working folder.
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString((working / c.native).string()))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        // A drop ends in exactly one of two ways: one name and nothing said, or no name and one
        // refusal. The assertion on the count guards the access to said[0].
        if (c.program) {
            EXPECT_EQ(std::vector<std::string>{c.program}, g_droppedNames);
            EXPECT_TRUE(said.empty());
        } else {
            EXPECT_TRUE(g_droppedNames.empty()) << "a file taken under another name";
            ASSERT_EQ(1u, said.size());
            EXPECT_EQ("/tmp/Town<U+4E94>.mis: its name holds <U+4E94>, a character the program's code page "
                      "(Windows-1252) does not have",
                      said[0]);
        }
    }
    DragAcceptFiles(m_hWnd, FALSE);
    std::filesystem::current_path(before);
}

} // namespace
