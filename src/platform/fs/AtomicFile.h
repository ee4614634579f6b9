// Writing a file whole or not at all: the bytes go to a temporary file beside
// the target, which is flushed and then renamed over it, so a crash or a full
// disk never leaves a half-written file behind.
#pragma once

#include <string>

namespace platform {

// createFolders makes the missing folders of path first.
bool WriteFileAtomically(const std::string& path, const std::string& bytes,
                         bool createFolders = false);

enum class ReplaceResult { kReplaced, kNotCreated, kNotWritten };

// The same, telling a temporary file that could not be made (a missing or
// unwritable folder) from one that could not be written (a full disk).
// Without syncToDisk the data is not waited for: for a file rewritten very
// often, where a power cut may cost its newest version but a failed write
// still never costs the old one.
ReplaceResult ReplaceFile(const std::string& path, const std::string& bytes, bool syncToDisk);

} // namespace platform
