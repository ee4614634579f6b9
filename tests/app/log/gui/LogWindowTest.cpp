#include "app/log/Log.h"
#include "app/log/LogWindow.h"
#include "app/script/Scenario.h"
#include "app/services/Timer.h"
#include "platform/fs/AtomicFile.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "support/FileBytes.h"
#include "support/OnScreen.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::vector<std::string> g_commands;
void RecordCommand(const char* command) { g_commands.push_back(command); }

using testsupport::ReadFileBytes;

int LineCount()
{
    std::lock_guard lock(CLog::GetMutex());
    return CLog::GetCount();
}

std::string NewestLine()
{
    std::lock_guard lock(CLog::GetMutex());
    CLogLine* line = CLog::GetOldest();
    while (line && line->m_pNewer)
        line = line->m_pNewer;
    return line ? line->m_strText : "";
}

class LogWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Whole on the offscreen screen (800 pixels wide), as every window
        // opening over it is kept.
        m_mainWindow.setGeometry(50, 50, 700, 600);
        m_mainWindow.show();
        CGameObject::SetMainWindow(platform::HandleFromWidget(&m_mainWindow));
        std::string scenario = m_folder.File("test.scn");
        std::ofstream(scenario) << "<Brelmora Logfile=\"" << LogFile() << "\"/>";
        CScenario::Create(scenario.c_str());
        InitLog();
        g_commands.clear();
        CLogWindow::SetCommandHandler(RecordCommand);
    }

    void TearDown() override
    {
        ShutdownLog();
        CScenario::Destroy();
        CGameObject::SetMainWindow(nullptr);
        CLogWindow::SetCommandHandler(nullptr);
    }

    QWidget* Console() { return platform::WidgetFromHandle(CLogWindow::GetHandle()); }
    QPushButton* Button(const char* text)
    {
        for (QPushButton* button : Console()->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    QLineEdit* CommandLine() { return Console()->findChild<QLineEdit*>(); }
    QScrollBar* ScrollBar() { return Console()->findChild<QScrollBar*>("4"); }
    QScrollBar* Sideways() { return Console()->findChild<QScrollBar*>("Sideways"); }
    QWidget* LineList() { return ScrollBar()->parentWidget(); }
    // The whole rows above the horizontal bar.
    int RowsShown() { return (LineList()->height() - Sideways()->height()) / 15; }
    // Paints the list now, as the window system would.
    void PaintLineList() { LineList()->grab(); }

    void Press(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(CommandLine(), &press);
    }

    void CloseConsole()
    {
        Console()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string LogFile() { return m_folder.File("run.log"); }

    testsupport::TempFolder m_folder;
    QWidget m_mainWindow;
};

TEST_F(LogWindowTest, opensAtTheTopRightOfTheMainViewAndReopensWhereItWas)
{
    CreateLogWindow(nullptr);
    ASSERT_TRUE(IsLogWindowOpen());
    EXPECT_EQ(QString("Brelmora console"), Console()->windowTitle());
    EXPECT_EQ(QRect(350, 50, 400, 300), Console()->geometry());

    QWidget* first = Console();
    CreateLogWindow(nullptr);
    EXPECT_EQ(first, Console()) << "an open console stays as it is";

    Console()->setGeometry(20, 30, 350, 250);
    CloseConsole();
    EXPECT_FALSE(IsLogWindowOpen());
    CreateLogWindow(nullptr);
    ASSERT_TRUE(IsLogWindowOpen());
    EXPECT_EQ(QRect(20, 30, 350, 250), Console()->geometry());
}

// A line wider than the console (a long message logged before it opened,
// or one logged while it is open) neither widens the console over the view
// nor is cut off: the list scrolls sideways to its end, which then shows.
TEST_F(LogWindowTest, aLongLineKeepsTheConsoleItsSizeAndScrollsSidewaysToItsEnd)
{
    const std::string before = "Roster: " + std::string(120, 'W') + "END";
    LogPrint(before.c_str());
    CLogWindow::ForgetPlace();
    CreateLogWindow(nullptr);
    ASSERT_TRUE(IsLogWindowOpen());
    EXPECT_EQ(QRect(350, 50, 400, 300), Console()->geometry()) << "the console grew for a line";
    PaintLineList();
    const QFontMetrics metrics = LineList()->fontMetrics();
    const int textWidth = LineList()->width() - ScrollBar()->width();
    ASSERT_NE(nullptr, Sideways());
    EXPECT_TRUE(Sideways()->isVisible() && Sideways()->isEnabled());
    EXPECT_GE(Sideways()->maximum() + textWidth, 5 + metrics.horizontalAdvance(QString::fromStdString(before)))
        << "the line's end cannot be reached";

    const std::string after = "bind failed: " + std::string(200, 'M');
    LogPrint(after.c_str());
    PaintLineList();
    EXPECT_EQ(QRect(350, 50, 400, 300), Console()->geometry());
    EXPECT_GE(Sideways()->maximum() + textWidth, 5 + metrics.horizontalAdvance(QString::fromStdString(after)));

    // Scrolled to the end, the newest row is drawn up to the list's right
    // edge: its end is there, not cut off.
    const auto inkNearRight = [&] {
        const QImage image = LineList()->grab().toImage();
        const int row = (LineCount() - 1) * 15;
        const QColor background = image.pixelColor(0, row + 14);
        int inked = 0;
        for (int y = row; y < row + 15; ++y)
            for (int x = textWidth - 40; x < textWidth - 10; ++x)
                inked += image.pixelColor(x, y) != background;
        return inked;
    };
    Sideways()->setValue(Sideways()->maximum());
    EXPECT_GT(inkNearRight(), 0) << "nothing drawn at the end of the scrolled row";
    ClearLog();
    LogPrint("short");
    PaintLineList();
    EXPECT_FALSE(Sideways()->isEnabled()) << "nothing to scroll after Clear";
}

// A box is logged as one line of several ("Error opening file", a blank,
// the file and the reason): its row shows all of them, not the first alone.
TEST_F(LogWindowTest, aLineOfSeveralLinesShowsThemAllOnItsRow)
{
    ClearLog();
    LogPrint("Error\n\nWWWWWWWWWWWWWWWWWWWW");
    CLogWindow::ForgetPlace();
    CreateLogWindow(nullptr);
    ASSERT_TRUE(IsLogWindowOpen());
    const QImage row = LineList()->grab().toImage().copy(0, 0, LineList()->width() - ScrollBar()->width(), 15);
    const int pastFirst = 5 + LineList()->fontMetrics().horizontalAdvance("Error") + 4;
    const QColor background = row.pixelColor(row.width() - 1, 0);
    int inked = 0;
    for (int y = 0; y < row.height(); ++y)
        for (int x = pastFirst; x < row.width(); ++x)
            inked += row.pixelColor(x, y) != background;
    EXPECT_GT(inked, 20) << "nothing drawn after the first line's text";
}

TEST_F(LogWindowTest, movingOrSizingTheConsoleHoldsTheSimulationUntilItStandsStill)
{
    CTimer timer;
    CreateLogWindow(nullptr);
    QApplication::processEvents();
    ASSERT_FALSE(CTimer::GetMasterTimer()->IsStopped()) << "opening the console is no move";
    const auto settle = [] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 400)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    Console()->move(Console()->pos() - QPoint(40, 30));
    QApplication::processEvents();
    EXPECT_TRUE(CTimer::GetMasterTimer()->IsStopped());
    settle();
    EXPECT_FALSE(CTimer::GetMasterTimer()->IsStopped());

    Console()->resize(Console()->size() + QSize(50, 40));
    QApplication::processEvents();
    EXPECT_TRUE(CTimer::GetMasterTimer()->IsStopped());
    settle();
    EXPECT_FALSE(CTimer::GetMasterTimer()->IsStopped());
    CloseConsole();
}

TEST_F(LogWindowTest, withoutAnyWindowNothingOpens)
{
    CGameObject::SetMainWindow(nullptr);
    CreateLogWindow(nullptr);
    EXPECT_FALSE(IsLogWindowOpen());
}

TEST_F(LogWindowTest, opensWithTheKeyboardOutsideItsCommandLine)
{
    CreateLogWindow(nullptr);
    QWidget* console = Console();
    ASSERT_NE(nullptr, console);
    // As a window manager gives a new window the keyboard, once it has.
    testsupport::WaitUntilOnScreen(console);
    console->activateWindow();
    QApplication::setActiveWindow(console);
    ASSERT_TRUE(testsupport::HandleEventsUntil([console] { return console->isActiveWindow(); }));
    EXPECT_NE(CommandLine(), QApplication::focusWidget()) << "a key typed now would land in the line";
    QWidget* typedInto = QApplication::focusWidget() ? QApplication::focusWidget() : console;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f");
    QApplication::sendEvent(typedInto, &press);
    EXPECT_EQ(QString(""), CommandLine()->text());
    EXPECT_FALSE(press.isAccepted()) << "the key is left for the view";
}

TEST_F(LogWindowTest, enterOnAnEmptyLineRepeatsTheLastCommandAndUpRecallsIt)
{
    CreateLogWindow(nullptr);
    Press(Qt::Key_Return);
    Press(Qt::Key_Up);
    EXPECT_TRUE(g_commands.empty()) << "no command yet: nothing happens";
    EXPECT_EQ(0, LineCount());
    EXPECT_EQ(QString(""), CommandLine()->text());

    CommandLine()->setText("volume 0.5");
    Press(Qt::Key_Return);
    EXPECT_EQ(QString(""), CommandLine()->text());
    EXPECT_EQ("> volume 0.5", NewestLine());
    Press(Qt::Key_Return);
    EXPECT_EQ(std::vector<std::string>({"volume 0.5", "volume 0.5"}), g_commands);
    EXPECT_EQ(2, LineCount());

    Press(Qt::Key_Up);
    EXPECT_EQ(QString("volume 0.5"), CommandLine()->text());
    EXPECT_EQ(10, CommandLine()->cursorPosition()) << "the caret at the end";
}

// Typed letters of the code page reach the command as the program's text; a
// character it lacks is named by its code point rather than made a blank.
TEST_F(LogWindowTest, aTypedCommandKeepsEveryCharacterAndIsRecalledAsTyped)
{
    CreateLogWindow(nullptr);
    CommandLine()->setText(QString::fromUtf8("sapi user Gr\xC3\xBC\xC3\x9F \xE4\xBA\x94"));
    Press(Qt::Key_Return);
    EXPECT_EQ(std::vector<std::string>({"sapi user Gr\xFC\xDF <U+4E94>"}), g_commands);
    Press(Qt::Key_Up);
    EXPECT_EQ(QString::fromUtf8("sapi user Gr\xC3\xBC\xC3\x9F <U+4E94>"), CommandLine()->text());
}

TEST_F(LogWindowTest, theButtonsFollowTheLinesAndClearEmptiesTheFile)
{
    CreateLogWindow(nullptr);
    EXPECT_FALSE(Button("Save...")->isEnabled());
    EXPECT_FALSE(Button("Clear")->isEnabled());
    LogPrint("first");
    LogPrint("second");
    EXPECT_TRUE(Button("Save...")->isEnabled());
    EXPECT_TRUE(Button("Clear")->isEnabled());

    Button("Clear")->click();
    EXPECT_EQ(0, LineCount());
    EXPECT_FALSE(Button("Clear")->isEnabled());
    LogPrint("after clear");
    EXPECT_EQ("after clear\r\n", ReadFileBytes(LogFile()));
}

// A saved copy beside the log file left the later lines out of the file
// the user chose.
TEST_F(LogWindowTest, saveMakesTheChosenFileTheLogFileThatTakesTheLaterLines)
{
    CreateLogWindow(nullptr);
    LogPrint("kept");
    platform::FileDialogService::QueueAnswer(std::nullopt);
    Button("Save...")->click();
    EXPECT_FALSE(std::ifstream(m_folder.File("chosen.txt")).good()) << "cancelled";

    platform::FileDialogService::QueueAnswer(m_folder.File("chosen"));
    Button("Save...")->click();
    EXPECT_EQ("kept\r\n", ReadFileBytes(m_folder.File("chosen.txt"))) << "the default extension is added";
    ASSERT_FALSE(platform::FileDialogService::History().empty());
    EXPECT_EQ("Save Log File", platform::FileDialogService::History().back().title);
    const std::string before = ReadFileBytes(LogFile());
    LogPrint("more");
    EXPECT_EQ("kept\r\nmore\r\n", ReadFileBytes(m_folder.File("chosen.txt"))) << "the log file now";
    EXPECT_EQ(before, ReadFileBytes(LogFile())) << "the old log file ends at the save";
    platform::FileDialogService::QueueAnswer(std::nullopt);
    Button("Save...")->click();
    EXPECT_EQ(m_folder.File("chosen.txt"), platform::FileDialogService::History().back().proposed)
        << "the next save proposes the file chosen last";

    // A file that cannot be written is said in the log's own box, and the
    // lines stay with the log file that takes them.
    platform::MessageBoxService::SetScripted(true);
    platform::MessageBoxService::ClearHistory();
    platform::FileDialogService::QueueAnswer(m_folder.File("missing/lost.txt"));
    Button("Save...")->click();
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Save Log File", platform::MessageBoxService::History()[0].caption);
    EXPECT_EQ(0u, platform::MessageBoxService::History()[0].text.find("Error opening file"))
        << platform::MessageBoxService::History()[0].text;
    LogPrint("still kept");
    EXPECT_NE(std::string::npos, ReadFileBytes(m_folder.File("chosen.txt")).find("\r\nstill kept\r\n"));

    // Saved onto the log file itself on a full disk: the save is answered,
    // the failure is told no more at the next lines, and the file takes
    // them all once there is room again.
    platform::FailWritesForTesting(ENOSPC);
    platform::FileDialogService::QueueAnswer(m_folder.File("chosen.txt"));
    Button("Save...")->click();
    const size_t boxes = platform::MessageBoxService::History().size();
    EXPECT_EQ("Save Log File", platform::MessageBoxService::History().back().caption);
    LogPrint("on a full disk");
    platform::FailWritesForTesting(0);
    EXPECT_EQ(boxes, platform::MessageBoxService::History().size());
    LogPrint("room again");
    EXPECT_NE(std::string::npos, ReadFileBytes(m_folder.File("chosen.txt")).find("on a full disk\r\nroom again\r\n"));
    platform::MessageBoxService::SetScripted(false);
}

// The rows end at the horizontal bar: those the list's whole height would
// hold but for the bar's are none, whatever height the platform gives it.
TEST_F(LogWindowTest, theBarIsEnabledWheneverALineIsHidden)
{
    CreateLogWindow(nullptr);
    PaintLineList();
    const int rows = RowsShown();
    for (int count : {rows - 1, rows, rows + 1, LineList()->height() / 15}) {
        ClearLog();
        for (int i = 0; i < count; ++i)
            LogPrint(("line " + std::to_string(i)).c_str());
        PaintLineList();
        EXPECT_EQ(count > rows, ScrollBar()->isEnabled()) << count << " lines, " << rows << " rows";
        EXPECT_EQ(std::max(0, count - rows), CLog::GetFirstVisibleLine()) << count << " lines, " << rows << " rows";
    }
}

TEST_F(LogWindowTest, newLinesScrollTheListBackToItsEnd)
{
    CreateLogWindow(nullptr);
    for (int i = 0; i < 100; ++i)
        LogPrint(("line " + std::to_string(i)).c_str());
    PaintLineList();
    const int fitting = RowsShown();
    EXPECT_EQ(100 - fitting, CLog::GetFirstVisibleLine()) << "the newest lines fill the list";
    ASSERT_TRUE(ScrollBar()->isEnabled());

    ScrollBar()->setValue(0);
    EXPECT_EQ(0, CLog::GetFirstVisibleLine());
    ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(fitting, CLog::GetFirstVisibleLine()) << "a page is the rows shown";
    ScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(100 - fitting, CLog::GetFirstVisibleLine()) << "stops at the last full page";

    ScrollBar()->setValue(0);
    LogPrint("one more");
    PaintLineList();
    EXPECT_EQ(101 - fitting, CLog::GetFirstVisibleLine());
}

TEST_F(LogWindowTest, linesFromOtherThreadsReachTheWindowOnlyThroughTheMainThread)
{
    CreateLogWindow(nullptr);
    auto logLines = [](const char* who) {
        for (int i = 0; i < 100; ++i)
            LogPrint((std::string(who) + std::to_string(i)).c_str());
    };
    std::thread first(logLines, "a"), second(logLines, "b");
    first.join();
    second.join();
    EXPECT_FALSE(Button("Save...")->isEnabled()) << "no window call from the logging threads";
    QCoreApplication::processEvents();
    EXPECT_TRUE(Button("Save...")->isEnabled()) << "the main thread did the update";

    std::thread third(logLines, "c"), fourth(logLines, "d");
    logLines("main");
    QCoreApplication::processEvents();
    third.join();
    fourth.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(500, LineCount());
    std::string file = ReadFileBytes(LogFile());
    EXPECT_EQ(500, std::count(file.begin(), file.end(), '\n'));
}

} // namespace
