// The whole program, started twice: a run that is killed leaves the next
// start asking for safe mode. The program answers its boxes from
// BRELMORA_SCRIPTED_ANSWERS, and is given an empty resource folder, so that
// showing the splash leaves a trace: the box about its missing bitmap.
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "BuildPaths.h"

extern char** environ;

namespace {

using testsupport::ReadFileBytes;

class SafeModeTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder.File("config"));
        std::filesystem::create_directories(m_folder.File("resources"));
        std::ofstream(Scenario()) << "<Brelmora Logfile=\"" << LogFile() << "\"><Environment/></Brelmora>";
    }

    std::string Scenario() const { return m_folder.File("test.scn"); }
    std::string LogFile() const { return m_folder.File("run.log"); }
    std::string ErrorFile(int run) const { return m_folder.File("stderr" + std::to_string(run) + ".txt"); }
    std::string Registry() const { return ReadFileBytes(m_folder.File("config/registry.txt")); }

    // Starts the program and waits until its window and device exist.
    pid_t Start(int run, const std::string& answers)
    {
        std::filesystem::remove(LogFile());
        std::vector<std::string> env = {
            "BRELMORA_CONFIG_DIR=" + m_folder.File("config"),
            "BRELMORA_RESOURCE_DIR=" + m_folder.File("resources"),
            "BRELMORA_SCRIPTED_ANSWERS=" + answers,
        };
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("BRELMORA_", 0) != 0)
                env.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = BRELMORA_PROGRAM, scenario = Scenario();
        char* argv[] = {program.data(), scenario.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, ErrorFile(run).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        EXPECT_EQ(0, posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()));
        posix_spawn_file_actions_destroy(&actions);

        // The program rewrites its log file whole on every line, so a read
        // can catch it empty: judge by the read that saw the line.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool created = false;
        while (!(created = ReadFileBytes(LogFile()).find("Created a ") != std::string::npos) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(created) << ReadFileBytes(ErrorFile(run));
        return pid;
    }

    static void Kill(pid_t pid)
    {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }

    testsupport::TempFolder m_folder;
};

const char* kQuestion = "Message box \"Safe Mode\": An error occurred during the\nprevious execution of the program.\n"
                        "Start in Safe Mode?";
const char* kSplashTrace = "Message box \"Splash screen constructor\": Failed to load splash screen bitmap";

TEST_F(SafeModeTest, aKilledRunMakesTheNextStartAskAndYesSkipsTheSplashNoShowsIt)
{
    pid_t first = Start(1, "");
    EXPECT_NE(std::string::npos, Registry().find("SuccessfulCompletion\t0"));
    EXPECT_EQ(std::string::npos, ReadFileBytes(ErrorFile(1)).find("Safe Mode"));
    EXPECT_NE(std::string::npos, ReadFileBytes(ErrorFile(1)).find(kSplashTrace));
    Kill(first);

    struct Case {
        const char* answer;
        bool splash;
    } cases[] = {{"yes", false}, {"no", true}};
    int run = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        pid_t next = Start(run, c.answer);
        const std::string errors = ReadFileBytes(ErrorFile(run));
        EXPECT_NE(std::string::npos, errors.find(kQuestion)) << errors;
        EXPECT_EQ(c.splash, errors.find(kSplashTrace) != std::string::npos) << errors;
        // The value stays 0 until a run ends cleanly, so every start asks.
        EXPECT_NE(std::string::npos, Registry().find("SuccessfulCompletion\t0"));
        Kill(next);
        ++run;
    }
}

} // namespace
