// The whole program on the demo scenarios and on a terrain it cannot open.
// It answers its message boxes from BRELMORA_SCRIPTED_ANSWERS, which also
// writes each box to standard error.
#include "support/DemoCopy.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include "BuildPaths.h"

extern char** environ;

namespace {

using testsupport::ReadFileBytes;

class ProgramRunTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_folder.File("config")); }

    std::string LogFile() const { return m_folder.File("run.log"); }
    std::string ErrorFile() const { return m_folder.File("stderr.txt"); }
    // The behaviour engine beside the program writes every call it answers.
    std::string EngineJournal() const { return m_folder.File("engine.txt"); }

    // The scenario is started from the folder that holds its data.
    pid_t Start(const std::string& scenario, const std::string& folder)
    {
        std::filesystem::remove(LogFile());
        std::filesystem::remove(EngineJournal());
        std::vector<std::string> env = {"BRELMORA_CONFIG_DIR=" + m_folder.File("config"),
                                        "BRELMORA_SCRIPTED_ANSWERS=ok",
                                        "BRELMORA_SIMBION_JOURNAL=" + EngineJournal()};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("BRELMORA_", 0) != 0)
                env.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = BRELMORA_PROGRAM, path = scenario;
        char* argv[] = {program.data(), path.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, ErrorFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        pid_t pid = 0;
        EXPECT_EQ(0, posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()));
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Waits for the log to hold text (or, when given, the other text) and
    // returns the log as it was then, or nothing after 30 s. The program
    // rewrites its log whole on every line, so a second read could find it
    // empty.
    std::optional<std::string> WaitForLog(const std::string& text, const std::string& other = "")
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            const std::string log = ReadFileBytes(LogFile());
            if (log.find(text) != std::string::npos || (!other.empty() && log.find(other) != std::string::npos))
                return log;
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // The demo scenario with a log file named in its root element.
    std::string DemoWithLog(const std::string& name)
    {
        std::string text = ReadFileBytes(std::string(BRELMORA_SOURCE_DIR) + "/data/demo/" + name);
        const size_t root = text.find('<', text.find("?>"));
        const size_t end = text.find('>', root);
        text.insert(end, " Logfile=\"" + LogFile() + "\"");
        const std::string path = m_folder.File(name);
        std::ofstream(path) << text;
        return path;
    }

    testsupport::TempFolder m_folder;
    // The program runs in a copy of the demo: it writes beside its scenario.
    testsupport::DemoCopy m_demo;
};

TEST_F(ProgramRunTest, theDemoOfEachModeStartsItsSceneAndKeepsRunning)
{
    struct Case {
        const char* file;
    } cases[] = {{"plemwick.scn"}, {"demo.scn"}, {"tessivar.scn"}, {"corvandel.scn"}, {"wheelchair.scn"},
                 {"terrainedit.scn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        pid_t pid = Start(DemoWithLog(c.file), m_demo.Path().string());
        const std::optional<std::string> seen =
            WaitForLog("Direct Sound initialization failed", "Direct Sound initialized successfully");
        ASSERT_TRUE(seen) << ReadFileBytes(ErrorFile());
        const std::string& log = *seen;
        // The demo's spoken dialogues load their logic files; recognition
        // waits for speech to be switched on, so nothing fails at the start.
        EXPECT_EQ(std::string::npos, log.find("SAPI failed to initialize")) << log;
        EXPECT_EQ(std::string::npos, log.find("Some problem with the logic XML")) << log;
        for (const char* failure : {"Failed to load Simbion DLL", "Initilization Error", "Entity creation error",
                                    "Error setting behavior"})
            EXPECT_EQ(std::string::npos, log.find(failure)) << log;
        EXPECT_NE(std::string::npos, ReadFileBytes(EngineJournal()).find("AI_Update"))
            << ReadFileBytes(EngineJournal());
        // Frames go on: the program is still there a moment later.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        int status = 0;
        EXPECT_EQ(0, waitpid(pid, &status, WNOHANG));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

TEST_F(ProgramRunTest, aWindowSavedFarOffTheScreenStartsInsideItAndTheProgramRunsOn)
{
    // Stored as 2147483648 and 4294967295, the corners read back as the
    // most negative number and -1: a window wider than any back buffer.
    std::ofstream(m_folder.File("config/registry.txt"))
        << "[Software\\\\Fenzik\\\\Brelmora\\\\Main Window]\n"
           "dword\tLeft\t2147483648\ndword\tTop\t2147483648\n"
           "dword\tRight\t4294967295\ndword\tBottom\t4294967295\n";
    pid_t pid = Start(DemoWithLog("plemwick.scn"), m_demo.Path().string());
    ASSERT_TRUE(WaitForLog("Direct Sound initialization failed", "Direct Sound initialized successfully"))
        << ReadFileBytes(ErrorFile());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = 0;
    EXPECT_EQ(0, waitpid(pid, &status, WNOHANG)) << "still running; " << ReadFileBytes(ErrorFile());
    EXPECT_EQ(std::string::npos, ReadFileBytes(LogFile()).find("Could not reset")) << ReadFileBytes(LogFile());
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

TEST_F(ProgramRunTest, aTerrainOfAnUnknownKindEndsTheProgramCleanlyWithExitCodeOne)
{
    const std::string scenario = m_folder.File("odd.scn");
    std::ofstream(scenario) << "<Brelmora Logfile=\"" << LogFile()
                            << "\"><Environment><Terrain Name=\"ground.dem\"/></Environment></Brelmora>";
    pid_t pid = Start(scenario, m_folder.Path().string());
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    // Every message box is written to the log: one, with the file and why.
    const std::string log = ReadFileBytes(LogFile());
    EXPECT_NE(std::string::npos, log.find("ground.dem: it is neither a \".tlp\" layer profile nor a \".sem\"")) << log;
    // The program said why it ended: a clean end, which the next start
    // does not ask about.
    EXPECT_NE(std::string::npos, ReadFileBytes(m_folder.File("config/registry.txt")).find("SuccessfulCompletion\t1"));
}

} // namespace
