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

// Adds bytes to the end of an existing file. A write that fails part way
// cuts the file back to its old length, so it never ends in half a record.
// False when the file is not there or could not be written.
bool AppendToFile(const std::string& path, const std::string& bytes);

// Why the last write of this thread that failed did ("No space left on
// device", "Permission denied"); empty when none has.
std::string LastWriteError();

} // namespace platform
