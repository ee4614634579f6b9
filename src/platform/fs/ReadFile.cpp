#include "platform/fs/ReadFile.h"

#include "platform/fs/Path.h"

#include <cstdint>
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
    // Sized once from the file's length and read straight in: appending a
    // chunk at a time grew the text again and again, copying it each time,
    // for every texture and terrain the program opens.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error)
        pBytes->resize(std::size_t(size));
    const std::size_t got = std::fread(pBytes->data(), 1, pBytes->size(), file);
    pBytes->resize(got);
    // A file that grew since its length was read keeps what came after.
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        pBytes->append(buffer, n);
    const bool bRead = !std::ferror(file);
    std::fclose(file);
    return bRead;
}

} // namespace platform::fs
