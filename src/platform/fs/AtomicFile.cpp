#include "platform/fs/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

thread_local std::string t_strLastWriteError;

// errno as it stood when the write failed, before clean-up could change it.
void NoteFailure(int nError) { t_strLastWriteError = std::strerror(nError ? nError : EIO); }

} // namespace

std::string LastWriteError() { return t_strLastWriteError; }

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
    if (!file) {
        NoteFailure(errno);
        return ReplaceResult::kNotCreated;
    }
    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    if (syncToDisk)
        written = ::fsync(::fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return ReplaceResult::kReplaced;
    NoteFailure(errno);
    std::remove(temporary.c_str());
    return ReplaceResult::kNotWritten;
}

bool AppendToFile(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) {
        NoteFailure(errno);
        return false;
    }
    struct stat before {};
    bool written = ::fstat(fd, &before) == 0;
    std::size_t done = 0;
    while (written && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            written = false;
            break;
        }
        done += std::size_t(n);
    }
    if (!written) {
        NoteFailure(errno);
        if (::ftruncate(fd, before.st_size) != 0) {
            // The file keeps what was written: nothing more can be done.
        }
    }
    ::close(fd);
    return written;
}

} // namespace platform
