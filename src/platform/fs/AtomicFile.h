// Writing a file whole or not at all: the bytes go to a temporary file beside
// the target, which is flushed and then renamed over it, so a crash or a full
// disk never leaves a half-written file behind.
#pragma once

#include <string>

namespace platform {

// createFolders makes the missing folders of path first.
bool WriteFileAtomically(const std::string& path, const std::string& bytes,
                         bool createFolders = false);

} // namespace platform
