// A whole file as it stands on disk, for tests that look at what the
// program wrote; empty when the file cannot be read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace testsupport
