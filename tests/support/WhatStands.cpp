#include "support/WhatStands.h"

#include <filesystem>
#include <system_error>

namespace testsupport {

std::string WhatStands(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (fs::is_symlink(status))
        return "link to " + fs::read_symlink(path, error).string();
    if (!fs::is_regular_file(status))
        return "kind " + std::to_string(int(status.type()));
    // Not its bytes: a file too large to read is one of the things kept.
    return "file of " + std::to_string(fs::file_size(path, error)) + " bytes, written " +
           std::to_string(fs::last_write_time(path, error).time_since_epoch().count());
}

} // namespace testsupport
