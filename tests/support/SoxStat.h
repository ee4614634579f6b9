// Measuring a WAV file with sox's "stat" effect.
#pragma once

#include <string>

namespace testsupport {

// The value sox reports on the line that starts with pszField (for
// example "Maximum amplitude:" or "RMS     amplitude:"), over the whole file
// or, with seconds > 0, over that many seconds from fromSeconds; -1 when
// sox fails. With bFromFirstSound the times count from the first sample
// louder than 0.1 % of full scale, so a late start does not shift them.
double SoxStat(const std::string& path, const char* pszField, double fromSeconds = 0, double seconds = 0,
               bool bFromFirstSound = false);

} // namespace testsupport
