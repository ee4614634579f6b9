// Measuring a WAV file with sox's "stat" effect.
#pragma once

#include <string>

namespace testsupport {

// The value sox reports on the line that starts with pszField (for
// example "Maximum amplitude:" or "RMS     amplitude:"), over the whole file
// or, with seconds > 0, over that many seconds from fromSeconds; -1 when
// sox fails.
double SoxStat(const std::string& path, const char* pszField, double fromSeconds = 0, double seconds = 0);

} // namespace testsupport
