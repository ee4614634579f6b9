// Running part of a test as an ordinary user. Tests run as root in CI, and
// root may write any file, so a test of what a user may not write re-runs
// its own program as "nobody" (uid and gid 65534) through setpriv.
#pragma once

#include <string>

namespace testsupport {

constexpr unsigned kUnprivilegedId = 65534;

// Whether this process runs as root.
bool RunsAsRoot();

// Why RunThisTestUnprivileged cannot work here; empty when it can.
std::string WhyNoUnprivilegedRun();

// Runs this test program again as the unprivileged user, with only the
// given test and the environment variable name=value added. Returns the
// exit code (-1 when it could not start) and the program's output in
// *pOutput.
int RunThisTestUnprivileged(const std::string& testFilter, const std::string& name, const std::string& value,
                            std::string* pOutput);

} // namespace testsupport
