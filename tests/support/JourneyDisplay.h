// The desktop a journey runs on: an X server of the test's own with openbox
// managing its windows, as every user's desktop has a window manager that
// frames, moves, focuses and closes windows.
//
// Everything a journey starts on it (the server, the window manager, the
// program) shares one process group, and a guard process in a session of its
// own kills that group as soon as the test process goes, however it goes: a
// crash, an abort, ctest's time-out. No program or server outlives its test.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class JourneyDisplay {
public:
    explicit JourneyDisplay(int width = 1600, int height = 1200);
    ~JourneyDisplay();
    JourneyDisplay(const JourneyDisplay&) = delete;
    JourneyDisplay& operator=(const JourneyDisplay&) = delete;

    // ":N", or empty when the server or its window manager did not start;
    // then Failure() says which.
    const std::string& Name() const { return m_name; }
    const std::string& Failure() const { return m_failure; }
    // The process group every process of this desktop joins.
    pid_t ProcessGroup() const { return m_serverPid; }

private:
    void StartDesktop(int width, int height);
    void StartGuard();
    bool StartWindowManager();
    bool WaitForWindowManager();
    void EndAll();

    pid_t m_serverPid = 0;
    pid_t m_windowManagerPid = 0;
    pid_t m_guardPid = 0;
    int m_guardPipe = -1;
    std::string m_name;
    std::string m_failure;
};

// Spawns a command into the desktop's process group with standard output and
// error sent to the files given (or /dev/null when empty), in the folder
// given (or the current one). Returns the process id, 0 on failure with
// errno's text in *failure.
struct JourneySpawn {
    pid_t processGroup = 0;
    std::string outputFile;
    std::string errorFile;
    std::string workingFolder;
};
pid_t SpawnInGroup(const JourneySpawn& how, std::vector<std::string> words, std::vector<std::string> env,
                   std::string* failure);

} // namespace testsupport
