#include "platform/fs/ReadFile.h"

#include "platform/fs/Path.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform::fs {

bool ReadWholeFile(const std::string& programPath, std::string* pBytes)
{
    pBytes->clear();
    const std::string path = ToNativePath(programPath);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        pBytes->append(buffer, n);
    const bool bRead = !std::ferror(file);
    std::fclose(file);
    return bRead;
}

} // namespace platform::fs
