/*
 * Tests the log from its first line to the exit: the list of lines in memory, the file a scenario
 * may name for it, the boxes that tell of a failed write, and the lines shown over the view.
 * StartWithScenario writes a scenario file, loads it and starts the log, which takes its file name
 * from the Logfile attribute. LogPrint then adds to the list and the file; LogLines reads the list
 * back and ReadFileBytes the file. Log, scenario, clock and box history are shared by the whole
 * process, so TearDown resets them after each test.
 */
#include "app/log/Log.h"
#include "app/script/Scenario.h"
#include "app/services/RegistrySettings.h"
#include "app/xml/XmlDocument.h"
#include "platform/registry/Registry.h"
#include "platform/time/Clock.h"
#include "platform/win/FileDialog.h"
#include "platform/win/LastError.h"
#include "platform/win/MainThread.h"
#include "platform/win/MessageBox.h"
#include "platform/xml/Windows1252.h"
#include "scene/text/Text.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using platform::MessageBoxService;

std::vector<std::string> LogLines()
{
    // The mutex is held for the whole walk, since other threads may be logging. The texts are
    // copied, so the result stays valid after the lock is gone.
    std::lock_guard lock(CLog::GetMutex());
    std::vector<std::string> lines;
    for (CLogLine* line = CLog::GetOldest(); line; line = line->m_pNewer)
        lines.push_back(line->m_strText);
    return lines;
}

using testsupport::ReadFileBytes;

class LogTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The log is shut down while its scenario still exists; the tests that clean up by
        // themselves keep the same order.
        ShutdownLog();
        CScenario::Destroy();
        CText::DeleteAll();
        platform::SteppedClock::Disable();
        MessageBoxService::SetLogSink(nullptr);
        MessageBoxService::ClearHistory();
    }

    // Starts the log for a scenario whose root has these attributes.
    void StartWithScenario(const std::string& rootAttributes)
    {
        std::string path = m_folder.File("test.scn");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the scenario is read from it.
        std::ofstream(path) << "<Brelmora " << rootAttributes << "/>";
        // A failure here leaves only this helper, before InitLog; the calling test carries on.
        ASSERT_EQ(0, CScenario::Create(path.c_str()));
        InitLog();
    }

    std::string LogFile() { return m_folder.File("run.log"); }

    testsupport::TempFolder m_folder;
};

TEST_F(LogTest, aLineLoggedBeforeTheLogStartsIsLost)
{
    // The log's state outlives a single test, so this case can be tried only while nothing in the
    // process has started the log.
    if (CLog::IsInitialized())
        GTEST_SKIP() << "another test of this process started the log";
    LogPrint("too early", true);
    InitLog();
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(LogTest, theFileIsRewrittenAfterEveryLineAndHoldsOneLineAfterClear)
{
    StartWithScenario("Logfile=\"" + LogFile() + "\"");
    ASSERT_TRUE(CLog::IsFileLogging());
    LogPrint("first");
    EXPECT_EQ("first\r\n", ReadFileBytes(LogFile()));
    LogPrint("");
    LogPrint("caf\xE9", true);
    EXPECT_EQ("first\r\n\r\ncaf\xC3\xA9\r\n", ReadFileBytes(LogFile()))
        << "an empty line is a bare CR LF; the program's letters in this system's encoding";

    // Clearing is checked through the next line: the file must then hold that line alone, with
    // nothing left from before.
    ClearLog();
    LogPrint("after clear");
    EXPECT_EQ("after clear\r\n", ReadFileBytes(LogFile()));
}

TEST_F(LogTest, eachLineIsAddedToTheFileWhichIsWrittenWholeOnlyAfterAClear)
{
    StartWithScenario("Logfile=\"" + LogFile() + "\"");
    LogPrint("first");
    struct stat first {};
    ASSERT_EQ(0, ::stat(LogFile().c_str(), &first));
    for (int i = 0; i < 50; ++i)
        LogPrint("more");
    struct stat later {};
    ASSERT_EQ(0, ::stat(LogFile().c_str(), &later));
    // A file written whole is a new file renamed over the old one.
    EXPECT_EQ(first.st_ino, later.st_ino) << "lines are appended, not the whole log written again";
    // The lambda is called on the spot to build the fifty expected lines.
    EXPECT_EQ("first\r\n" + [] {
        std::string more;
        for (int i = 0; i < 50; ++i)
            more += "more\r\n";
        return more;
    }(), ReadFileBytes(LogFile()));

    ClearLog();
    LogPrint("after clear");
    EXPECT_EQ("after clear\r\n", ReadFileBytes(LogFile()));
}

TEST_F(LogTest, aWriteThatFailsLeavesThePreviousLogWholeAndIsReported)
{
    struct Case {
        const char* what;
        bool fullDisk; // else no new file can be made in the folder
        const char* box;
    } cases[] = {{"full disk", true, "Error writing to file"}, {"unwritable folder", false, "Error opening file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWithScenario("Logfile=\"" + LogFile() + "\"");
        LogPrint(std::string(200, 'a').c_str());
        const std::string before = ReadFileBytes(LogFile());
        // 200 letters and CR LF make 202 bytes. The size matters for the 300-byte limit below: one
        // such line fits, a second does not.
        ASSERT_EQ(202u, before.size());
        MessageBoxService::ClearHistory();

        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        // By default SIGXFSZ ends the process when a file would pass its limit. Ignored, it lets
        // the write fail with an error that the log can report.
        auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // This must be the very name the log gives its new file, process id included, or the
        // folder made there blocks nothing.
        const std::string blocker = LogFile() + ".tmp" + std::to_string(getpid());
        if (c.fullDisk) {
            // Files of this process may not grow past 300 bytes.
            rlimit small = previous;
            // Only the soft limit is lowered, so the process may raise it again afterwards.
            small.rlim_cur = 300;
            setrlimit(RLIMIT_FSIZE, &small);
        } else {
            // The folder refuses the new file: a folder holds its name
            // (permission bits would not stop a test run as root). Only a
            // whole write needs one: after a clear the file is written anew.
            std::filesystem::create_directory(blocker);
            ClearLog();
        }
        // On the full disk this line would take the file from 202 to 404 bytes. The 98 bytes that
        // still fit must not stay behind, as the file is compared with its old content below.
        LogPrint(std::string(200, 'b').c_str());
        // Limit and signal handler are put back before the checks, as they hold for the whole
        // process. In the folder case this sets the limit it already had.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);
        // Does nothing in the full disk case, where no such folder was made.
        std::filesystem::remove(blocker);

        // In the folder case the log was cleared in memory, yet the old file must stay until a new
        // one can take its place.
        EXPECT_EQ(before, ReadFileBytes(LogFile()));
        ASSERT_EQ(1u, MessageBoxService::History().size());
        const std::string& text = MessageBoxService::History()[0].text;
        EXPECT_EQ(0u, text.find(c.box)) << text;
        EXPECT_NE(std::string::npos, text.find(LogFile() + ": ")) << "the box names the file and why: " << text;
        // The two entries are test.scn and run.log; a new file left half written would be a third.
        EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(m_folder.Path()),
                                   std::filesystem::directory_iterator()))
            << "nothing but the scenario and the log is left behind";
        ShutdownLog();
        CScenario::Destroy();
    }
}

// A pipe stays a pipe: the box at the first line says so, and the exit,
// which tells a log file it still could not write, does not say it again.
TEST_F(LogTest, aLogFileThatIsAPipeIsToldOnceNotAgainAtExit)
{
    // Nobody reads from this pipe, so an ordinary open for writing would wait for a reader and
    // hang the test.
    ASSERT_EQ(0, ::mkfifo(LogFile().c_str(), 0666));
    StartWithScenario("Logfile=\"" + LogFile() + "\"");
    LogPrint("started");
    LogPrint("going on");
    ShutdownLog();
    const auto& boxes = MessageBoxService::History();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].text.find(LogFile() + ": it is a named pipe (fifo)")) << boxes[0].text;
    // A whole write that renamed a new file over the name would have turned the pipe into a
    // regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(LogFile()));
}

// A value read again and again is said at its first read; a new log may say
// it again.
TEST_F(LogTest, aLineForAKeyIsLoggedOnceUntilANewLogBegins)
{
    StartWithScenario("");
    for (int i = 0; i < 3; ++i) {
        // The first argument is the key and the second the line. The result tells whether the line
        // was logged, so it is true only for i == 0.
        EXPECT_EQ(i == 0, LogPrintOnce("a.scn\nEdit\nyes", "Edit of a.scn")) << i;
        LogPrintOnce("a.scn\nCache\nno", "Cache of a.scn");
    }
    EXPECT_EQ((std::vector<std::string>{"Edit of a.scn", "Cache of a.scn"}), LogLines());
    // Starting the log again empties both the list and the set of keys already told, so the same
    // key is logged once more.
    InitLog();
    EXPECT_TRUE(LogPrintOnce("a.scn\nEdit\nyes", "Edit of a.scn"));
    EXPECT_EQ(std::vector<std::string>{"Edit of a.scn"}, LogLines());
}

TEST_F(LogTest, linesLoggedAtExitFollowTheWholeRunInTheFile)
{
    struct Case {
        const char* what;
        // The log file's folder is made only at shutdown: every write before
        // fails, and the first after it writes the file whole.
        bool folderMadeAtShutdown;
    } cases[] = {{"each line added to the file", false}, {"the file written whole at exit", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first case nothing below makes a folder, so the empty name must lead to one that
        // is already there.
        const std::string folder = m_folder.File(c.folderMadeAtShutdown ? "late" : "");
        const std::string file = folder + "/run.log";
        StartWithScenario("Logfile=\"" + file + "\"");
        LogPrint("started");
        LogPrint("> sapi user Repro");
        if (c.folderMadeAtShutdown)
            std::filesystem::create_directory(folder);
        ShutdownLog();
        // A line logged after the shutdown must still reach the file, behind the lines of the run.
        LogPrint("written at exit");
        const std::string log = ReadFileBytes(file);
        const std::string last = "written at exit\r\n";
        EXPECT_EQ(0u, log.find("started\r\n")) << log;
        EXPECT_NE(std::string::npos, log.find("\r\n> sapi user Repro\r\n")) << log;
        // Checked first because the subtraction below is unsigned: a log shorter than the last
        // line would wrap around and make substr throw.
        ASSERT_GE(log.size(), last.size()) << log;
        EXPECT_EQ(last, log.substr(log.size() - last.size())) << log;
        CScenario::Destroy();
    }
}

// A path longer than the 259 bytes a name once held is used whole: cut, it
// would name another file, in a folder that may not even exist.
TEST_F(LogTest, aLogFileNamedByALongAbsolutePathIsWrittenUnderItsWholeName)
{
    for (std::size_t length : {299u, 1000u}) {
        SCOPED_TRACE(length);
        std::filesystem::path folder = m_folder.Path() / std::to_string(length);
        // Adds folders of 200 letters while the 201 bytes of such a name with its slash, and the 8
        // of "/run.log", still fit. A start of 30 bytes and a length of 299 give one round, to 231
        // bytes.
        while (folder.string().size() + 201 + 8 <= length)
            folder /= std::string(200, 'd');
        // Fills the rest: 9 bytes are the slash before this name and "/run.log". From 231 bytes,
        // 299 - 231 - 9 = 59 letters make 291, and the file name brings it to 299. The loop leaves
        // fewer than 200 letters to fill, so no single name passes the usual limit of 255 bytes.
        folder /= std::string(length - folder.string().size() - 9, 'e');
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "run.log").string();
        ASSERT_EQ(length, file.size());
        StartWithScenario("Logfile=\"" + file + "\"");
        LogPrint("a line");
        EXPECT_EQ(file, CLog::GetFileName());
        EXPECT_EQ("a line\r\n", ReadFileBytes(file));
        // A cut may end where one of the test's own folders does.
        EXPECT_FALSE(std::filesystem::is_regular_file(file.substr(0, 259))) << "no file under a cut name";
        ShutdownLog();
        CScenario::Destroy();
    }
}

// The log file is read with this system's editors and tools: it is UTF-8,
// whatever its lines were made from, and the console's Save writes the same.
TEST_F(LogTest, theLogFileAndTheConsolesSaveAreUtf8WhateverTheLinesCameFrom)
{
    const char* configured = std::getenv("BRELMORA_CONFIG_DIR");
    // Copied before setenv, which may make the pointer from getenv invalid.
    const std::string previous = configured ? configured : "";
    setenv("BRELMORA_CONFIG_DIR", m_folder.Path().c_str(), 1);
    // A settings file edited as a text file of this system, and an XML file
    // in the code page it declares.
    std::ofstream(platform::RegistryFilePath()) << "[Software\\Fenzik\\Brelmora\\Sound]\n"
                                                << "f\xC3\xBCnf \xE4\xBA\x94 \xFC\n";
    const std::string xml = m_folder.File("count.xml");
    // The byte FC is a u with two dots in Windows-1252. The minus sign U+2212 is not in that code
    // page, so it is given by number and logged as <U+2212>.
    std::ofstream(xml) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Brelmora Count=\"f\xFCnf &#x2212;1\"/>";
    StartWithScenario("Logfile=\"" + LogFile() + "\"");
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(xml.c_str()));
    // The text is no number, so the default 3 comes back and the text is quoted in the log.
    EXPECT_EQ(3, doc.GetIntAttribute(doc.GetRootElement(), "Count", 3));
    // The Sound section holds no Volume, so the 1 passed in comes back. Its only line mixes UTF-8
    // with a lone byte FC, and the log must show both as UTF-8.
    EXPECT_EQ(1u, ReadRegistryDword("Sound", "Volume", 1));
    // E9 and 80 are an accented e and the euro sign in Windows-1252; in the file they become C3 A9
    // and E2 82 AC.
    LogPrint("caf\xE9 \x80");
    setenv("BRELMORA_CONFIG_DIR", previous.c_str(), 1);

    const std::string log = ReadFileBytes(LogFile());
    EXPECT_TRUE(platform::xml::IsUtf8(log)) << log;
    struct Case {
        const char* from;
        const char* shown;
    } cases[] = {
        {"XML text, a character beyond the code page by its number", "f\xC3\xBCnf <U+2212>1"},
        {"settings text: UTF-8, beyond the code page, a byte of the code page", "f\xC3\xBCnf <U+4E94> \xC3\xBC"},
        {"the program's own text", "caf\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const Case& c : cases)
        EXPECT_NE(std::string::npos, log.find(c.shown)) << c.from << "\n" << log;

    // The queued path stands in for the user's choice, so it must be queued before SaveLogFile
    // asks for one.
    platform::FileDialogService::QueueAnswer(m_folder.File("saved.txt"));
    ASSERT_EQ(1, SaveLogFile(true));
    EXPECT_EQ(log, ReadFileBytes(m_folder.File("saved.txt")));
}

// The program runs in a folder whose name holds a letter beyond its code
// page, reads its scenario there and writes its files there: the console's
// Save writes there too, wherever in that folder the user chooses.
TEST_F(LogTest, theConsoleSavesInAWorkingFolderWhoseNameTheCodePageLacks)
{
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path working = m_folder.Path() / "Run \xE4\xBA\x94";
    std::filesystem::create_directories(working / "logs");
    // Set before the scenario and log start, so both run inside the oddly named folder.
    std::filesystem::current_path(working);
    StartWithScenario("");
    LogPrint("a line to keep");
    for (const std::filesystem::path& chosen : {working / "saved.txt", working / "logs" / "run 2.txt"}) {
        SCOPED_TRACE(chosen.string());
        platform::FileDialogService::QueueAnswer(chosen.string());
        EXPECT_EQ(1, SaveLogFile(true));
        EXPECT_NE(std::string::npos, ReadFileBytes(chosen.string()).find("a line to keep"));
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty history.
    EXPECT_TRUE(MessageBoxService::History().empty()) << MessageBoxService::History().front().text;
    std::filesystem::current_path(before);
}

TEST_F(LogTest, withoutALogfileAttributeNothingIsWritten)
{
    // A missing attribute and an empty one must both mean that no file is written.
    for (const char* attributes : {"", "Logfile=\"\""}) {
        StartWithScenario(attributes);
        EXPECT_FALSE(CLog::IsFileLogging()) << attributes;
        EXPECT_EQ("logfile.txt", CLog::GetFileName()) << "only the save dialog's proposal";
        LogPrint("line");
        CScenario::Destroy();
    }
    EXPECT_FALSE(std::ifstream("logfile.txt").good());
}

TEST_F(LogTest, flaggedLinesShowOverTheViewWhileYoungerThanFourSeconds)
{
    // Enabled before any line is logged, so that the lines' times come from the stepped clock and
    // not from real time.
    platform::SteppedClock::Enable();
    StartWithScenario("");
    LogPrint("older", true);
    platform::SteppedClock::AdvanceMilliseconds(1000);
    LogPrint("not flagged");
    LogPrint("newer", true);

    float y = 100;
    PrintRecentLogLines(&y);
    // Two rows of 20 are added to the 100 passed in; the unflagged line takes no row.
    EXPECT_EQ(140, y);
    ASSERT_EQ(2, CText::GetCount());
    CText* first = CText::GetFirstLabel();
    EXPECT_STREQ("older", first->GetText()) << "oldest at the top";
    EXPECT_EQ(2, first->GetX());
    EXPECT_EQ(100, first->GetY());
    EXPECT_EQ(0xFFFFFF00u, first->GetColor());
    EXPECT_STREQ("newer", first->GetNextLabel()->GetText());
    EXPECT_EQ(120, first->GetNextLabel()->GetY());

    // "older" turns 4000 ms old at the second step, "newer" at the last.
    struct Step {
        DWORD advance;
        float rowsShown;
    } steps[] = {{2999, 2}, {1, 1}, {999, 1}, {1, 0}};
    // The clock stands 1000 ms after "older" was logged, when "newer" was. The steps bring the
    // ages to 3999 and 2999 (two rows), 4000 and 3000 (one), 4999 and 3999 (one), then 5000 and
    // 4000 (none): a line is gone at exactly 4000.
    for (const Step& step : steps) {
        platform::SteppedClock::AdvanceMilliseconds(step.advance);
        y = 0;
        PrintRecentLogLines(&y);
        EXPECT_EQ(20 * step.rowsShown, y);
    }
}

TEST_F(LogTest, linesFromThreeThreadsAtOnceAreAllKept)
{
    StartWithScenario("Logfile=\"" + LogFile() + "\"");
    constexpr int kLines = 300;
    auto logLines = [](const char* who) {
        for (int i = 0; i < kLines; ++i)
            LogPrint((std::string(who) + std::to_string(i)).c_str());
    };
    std::thread first(logLines, "a"), second(logLines, "b");
    logLines("main");
    first.join();
    second.join();

    // Read only after both joins, when no thread can add more lines.
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(size_t(3 * kLines), lines.size());
    for (const char* who : {"a", "b", "main"}) {
        // Counts up only on the next expected number, whatever other threads' lines lie between. A
        // lost line stops the count for good, and two swapped lines also leave it short of 300.
        int next = 0;
        for (const std::string& line : lines)
            if (line == who + std::to_string(next))
                ++next;
        EXPECT_EQ(kLines, next) << who << ": every line, in its order";
    }
    std::string file = ReadFileBytes(LogFile());
    EXPECT_EQ(size_t(3 * kLines), size_t(std::count(file.begin(), file.end(), '\n')));
    // Runs whatever the threads posted to the main thread, so that nothing is left over for a
    // later test.
    platform::RunPostedWork();
}

// Every line that could not be written brought its own box: eleven before
// the main window opened. The failure is told once, from the main thread,
// and again only after the file has been written since.
TEST_F(LogTest, aLogFileThatCannotBeWrittenIsToldOnceFromTheMainThreadAndTheLinesStay)
{
    const std::string folder = m_folder.File("missing");
    const std::string file = folder + "/run.log";
    StartWithScenario("Logfile=\"" + file + "\"");
    std::thread listener([] {
        for (int i = 0; i < 5; ++i)
            LogPrint("from the listener");
    });
    listener.join();
    EXPECT_TRUE(MessageBoxService::History().empty()) << "no box on the listener's thread";
    // The listener's failure was only posted; this call, on the main thread, is what brings up its
    // box.
    platform::RunPostedWork();
    for (int i = 0; i < 5; ++i)
        LogPrint("on the main thread");
    ASSERT_EQ(1u, MessageBoxService::History().size()) << "one box for every line that failed";
    const std::string text = MessageBoxService::History()[0].text;
    EXPECT_EQ("Save Log File", MessageBoxService::History()[0].caption);
    EXPECT_EQ(0u, text.find("Error opening file")) << text;
    EXPECT_NE(std::string::npos, text.find(file + ": No such file or directory"))
        << "the reason comes from the thread that wrote: " << text;
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                  return line.find("Error opening file") != std::string::npos;
              })) << "the box itself is logged, once";
    // Five lines from the listener, five from the main thread and one for the box make 11.
    EXPECT_EQ(11u, lines.size()) << "every line stays in the log";

    std::filesystem::create_directory(folder);
    LogPrint("written");
    std::string whole;
    for (const std::string& line : LogLines())
        whole += line + "\r\n";
    // The 11 lines from before and "written" make 12, and the file must hold them all, including
    // those whose own write failed.
    EXPECT_EQ(12u, LogLines().size());
    EXPECT_EQ(whole, ReadFileBytes(file)) << "the whole log, once the file can be made";
    // Takes the folder away and clears the log, so the next line needs a new file that cannot be
    // made.
    std::filesystem::remove_all(folder);
    ClearLog();
    LogPrint("failing again");
    // The history was not cleared, so 2 is the first box and one new one.
    EXPECT_EQ(2u, MessageBoxService::History().size()) << "a new failure after a write that worked";
    ShutdownLog();
    CScenario::Destroy();
}

TEST_F(LogTest, deviceErrorsAndBoxesAreLoggedAsText)
{
    StartWithScenario("");
    // Each error logs two lines, its description and then the place given. The last argument
    // decides whether a box is shown as well.
    LogD3DError(E_OUTOFMEMORY, "CreateVertexBuffer() in CBrush::RestoreDeviceObjects()", false);
    EXPECT_TRUE(MessageBoxService::History().empty());
    LogD3DError(static_cast<HRESULT>(0x8876086Cu), "Present() in CApp::Render()", true);
    std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ("E_OUTOFMEMORY: Not enough memory to complete the call.", lines[0]);
    EXPECT_EQ("CreateVertexBuffer() in CBrush::RestoreDeviceObjects()", lines[1]);
    EXPECT_EQ("0x8876086C: Unknown error.", lines[2]);
    ASSERT_EQ(1u, MessageBoxService::History().size());
    EXPECT_EQ("Present() in CApp::Render()", MessageBoxService::History()[0].caption);
    EXPECT_EQ(lines[2], MessageBoxService::History()[0].text);
    EXPECT_EQ(MB_ICONERROR, MessageBoxService::History()[0].type & MB_ICONERROR);
    EXPECT_NE(std::string::npos, lines[4].find("0x8876086C")) << "every box is logged";
}

TEST_F(LogTest, numbersAndSystemErrorsAreLoggedAsText)
{
    StartWithScenario("");
    LogPrintInt(-42);
    LogPrintFloat(0.1f);
    // With no error set, LogLastError adds nothing: four calls to log below and above leave only
    // three lines.
    SetLastError(0);
    LogLastError();
    SetLastError(ENOENT);
    LogLastError();
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("-42", lines[0]);
    EXPECT_EQ("0.1", lines[1]);
    EXPECT_NE(std::string::npos, lines[2].find("No such file"));
    // The text of a system error keeps its own CR LF inside the logged line, unlike the two
    // numbers before it.
    EXPECT_EQ("\r\n", lines[2].substr(lines[2].size() - 2));
}

} // namespace
