#include "support/JourneyDisplay.h"

#include "support/TempFolder.h"
#include "support/XConnection.h"
#include "support/Xvfb.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

using namespace std::chrono_literals;

// A window manager announces itself on the root window once it manages the
// screen; windows mapped before that would go unframed. openbox names its
// process there too, which tells our own manager from one that a server
// started at the same moment on the same display number may have reached.
bool WindowManagerRuns(const std::string& display, pid_t windowManager)
{
    XConnection x(display);
    if (!x)
        return false;
    const std::vector<long> pid = x.Cardinals(DefaultRootWindow(*x), "_OPENBOX_PID", 1);
    return !pid.empty() && pid_t(pid[0]) == windowManager;
}

bool HasEnded(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void EndAndReap(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Asked to end, the server removes its lock file and socket; killed, it
// leaves them in the system's temporary folder, and servers starting later
// race to take the stale number. A loaded machine may take seconds to let
// it end; it is waited for only as long as it takes.
void EndServer(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (HasEnded(pid))
            return;
        std::this_thread::sleep_for(20ms);
    }
    EndAndReap(pid);
}

} // namespace

pid_t SpawnInGroup(const JourneySpawn& how, std::vector<std::string> words, std::vector<std::string> env,
                   std::string* failure)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const auto sendTo = [&actions](int fd, const std::string& file) {
        if (file.empty())
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
        else
            posix_spawn_file_actions_addopen(&actions, fd, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    };
    // Nothing of the test's output stays open in a child: ctest waits for
    // the test's output to close, which a child outliving the test would hold.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    sendTo(1, how.outputFile);
    // One file for both streams keeps their lines in the order they came.
    if (!how.errorFile.empty() && how.errorFile == how.outputFile)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        sendTo(2, how.errorFile);
    if (!how.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, how.workingFolder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, how.processGroup);

    std::vector<char*> argv, envp;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        if (failure)
            *failure = std::strerror(spawned);
        return 0;
    }
    return pid;
}

JourneyDisplay::JourneyDisplay(int width, int height)
{
    // A desktop whose window manager never took the screen is started anew.
    constexpr int kTries = 3;
    for (int attempt = 0; attempt < kTries && m_name.empty(); ++attempt)
        StartDesktop(width, height);
    if (!m_name.empty())
        m_failure.clear();
}

void JourneyDisplay::StartDesktop(int width, int height)
{
    // A server resets when its last client goes, dropping any connection
    // then being made: the window manager's, while the check whether it
    // runs connects and goes, ends openbox with "Failed to open the display".
    const std::string name = StartXvfb(width, height, {"-noreset"}, &m_serverPid, /*newProcessGroup=*/true);
    if (name.empty()) {
        m_failure = "Xvfb did not start";
        return;
    }
    StartGuard();
    m_name = name;
    if (!StartWindowManager()) {
        m_name.clear();
        EndAll();
    }
}

JourneyDisplay::~JourneyDisplay() { EndAll(); }

// The guard reads a pipe whose only writer is this process; the read ends
// when this process is gone, and the guard then ends the desktop's group.
// It runs in a session of its own, so a kill aimed at the test's process
// tree does not take the guard with it.
void JourneyDisplay::StartGuard()
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string script = "cat >/dev/null; kill -9 -" + std::to_string(m_serverPid);
    std::string shell = "/bin/sh", dashC = "-c";
    char* argv[] = {shell.data(), dashC.data(), script.data(), nullptr};
    if (posix_spawn(&m_guardPid, argv[0], &actions, &attributes, argv, environ) != 0)
        m_guardPid = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[0]);
    m_guardPipe = pipeFds[1];
}

bool JourneyDisplay::StartWindowManager()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    env.push_back("DISPLAY=" + m_name);
    // What openbox says when it gives up goes into the failure; it says it
    // on standard output.
    const TempFolder scratch;
    const std::string said = scratch.File("openbox.txt");
    m_windowManagerPid = SpawnInGroup({m_serverPid, said, said, {}}, {"openbox", "--sm-disable"}, env, nullptr);
    const bool managed = m_windowManagerPid > 0 && WaitForWindowManager();
    if (!managed) {
        std::ifstream text(said);
        m_failure = "openbox did not take on the screen of " + m_name + ": " +
                    std::string(std::istreambuf_iterator<char>(text), {});
    }
    return managed;
}

bool JourneyDisplay::WaitForWindowManager()
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!WindowManagerRuns(m_name, m_windowManagerPid)) {
        if (std::chrono::steady_clock::now() > deadline || HasEnded(m_windowManagerPid)) {
            m_windowManagerPid = 0;
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

void JourneyDisplay::EndAll()
{
    EndAndReap(m_windowManagerPid);
    EndServer(m_serverPid);
    // Whatever else joined the group (a program still running) goes too.
    if (m_serverPid > 0)
        kill(-m_serverPid, SIGKILL);
    if (m_guardPipe >= 0)
        close(m_guardPipe);
    if (m_guardPid > 0) {
        int status = 0;
        waitpid(m_guardPid, &status, 0);
    }
    m_windowManagerPid = m_serverPid = m_guardPid = 0;
    m_guardPipe = -1;
}

} // namespace testsupport
