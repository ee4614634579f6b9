// A virtual X server of a test's own.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// Starts Xvfb on a display number the server picks itself (so servers of
// tests running side by side never collide) and waits until it accepts
// connections. Returns ":N" and its process in *pid, or an empty name when
// the server did not start. Options are passed on to the server. With
// newProcessGroup the server leads a process group of its own, which the
// processes of one journey's desktop join.
std::string StartXvfb(int width, int height, const std::vector<std::string>& options, pid_t* pid,
                      bool newProcessGroup = false);

// Points DISPLAY at a server of this process's own, which ends once the
// process's last connection to it closes. Windows of tests running side by
// side then cannot cover each other, so a test reading the screen sees its
// own pixels.
void UseDisplayOfOurOwn();

} // namespace testsupport
