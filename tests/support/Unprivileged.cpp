#include "support/Unprivileged.h"

#include "support/TempFolder.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr const char* kSetpriv = "/usr/bin/setpriv";

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ThisProgram() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

} // namespace

bool RunsAsRoot() { return ::geteuid() == 0; }

std::string WhyNoUnprivilegedRun()
{
    if (!RunsAsRoot())
        return "the test runs as an ordinary user already";
    if (::access(kSetpriv, X_OK) != 0)
        return std::string(kSetpriv) + " is missing (util-linux)";
    // The program and the folders above it must be open to everyone.
    if (::system((std::string(kSetpriv) + " --reuid=65534 --regid=65534 --clear-groups test -x " +
                  Quoted(ThisProgram()))
                     .c_str()) != 0)
        return "user 65534 may not run " + ThisProgram();
    return "";
}

int RunThisTestUnprivileged(const std::string& testFilter, const std::string& name, const std::string& value,
                            std::string* pOutput)
{
    const std::string id = std::to_string(kUnprivilegedId);
    // The user's own temporary folder, inside ours and removed with it: the
    // one this process was given, and Qt's runtime folder in it, belong to
    // root, and the user may not write there.
    const TempFolder temporary;
    if (::chown(temporary.Path().c_str(), kUnprivilegedId, kUnprivilegedId) != 0)
        return -1;
    // From the root folder: the test's own working folder may be closed to
    // that user. On the offscreen platform: that user may not reach this
    // process's display.
    const std::string command = "cd / && env -u XDG_RUNTIME_DIR -u BRELMORA_GUI_PLATFORM " + Quoted("TMPDIR=" + temporary.Path().string()) +
                                " " + Quoted(name + "=" + value) + " " + kSetpriv + " --reuid=" + id + " --regid=" +
                                id + " --clear-groups " + Quoted(ThisProgram()) + " --gtest_filter=" +
                                Quoted(testFilter) + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buffer{};
    pOutput->clear();
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        pOutput->append(buffer.data(), n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testsupport
