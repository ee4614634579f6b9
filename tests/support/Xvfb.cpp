#include "support/Xvfb.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

std::string StartXvfb(int width, int height, const std::vector<std::string>& options, pid_t* pid,
                      bool newProcessGroup)
{
    *pid = 0;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    // The server writes the display number it chose to this descriptor once
    // it accepts connections.
    constexpr int kDisplayFd = 3;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end goes first: the pipe may itself sit on descriptor 3.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kDisplayFd);
    // Nothing of ours stays open in the server: ctest waits for the test's
    // output to close, which a server outliving the test would hold open.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen", "0",
                                      std::to_string(width) + "x" + std::to_string(height) + "x24",
                                      "-nolisten", "tcp"};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (newProcessGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    const int spawned = posix_spawnp(pid, "Xvfb", &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        *pid = 0;
        close(pipeFds[0]);
        return {};
    }
    std::string number;
    pollfd wait = {pipeFds[0], POLLIN, 0};
    char c = 0;
    // A loaded machine may take many seconds to start a server.
    while (poll(&wait, 1, 60000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    return number.empty() ? std::string() : ":" + number;
}

void UseDisplayOfOurOwn()
{
    pid_t pid = 0;
    // -terminate: the server goes when its last client does, which is when
    // this process exits, however it exits.
    const std::string name = StartXvfb(1600, 1200, {"-terminate"}, &pid);
    if (!name.empty())
        setenv("DISPLAY", name.c_str(), 1);
}

} // namespace testsupport
