#include "platform/fs/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace platform {

bool WriteFileAtomically(const std::string& path, const std::string& bytes, bool createFolders)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target(path);
    if (createFolders && target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    return ReplaceFile(path, bytes, true) == ReplaceResult::kReplaced;
}

ReplaceResult ReplaceFile(const std::string& path, const std::string& bytes, bool syncToDisk)
{
    std::string temporary = path + ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return ReplaceResult::kNotCreated;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    if (syncToDisk)
        written = ::fsync(::fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return ReplaceResult::kReplaced;
    std::remove(temporary.c_str());
    return ReplaceResult::kNotWritten;
}

} // namespace platform
