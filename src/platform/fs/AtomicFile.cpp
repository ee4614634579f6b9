#include "platform/fs/AtomicFile.h"

#include "platform/fs/ReadFile.h"
#include "platform/fs/RefusedNames.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <climits>
#include <dirent.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr const char* kWriteProtected = "the file is write-protected";

thread_local std::string t_strLastWriteError;
std::atomic<int> g_nInjectedWriteError{0};

// errno as it stood when the write failed, before clean-up could change it.
void NoteFailure(int nError) { t_strLastWriteError = std::strerror(nError ? nError : EIO); }

// A write that the test seam fails does not reach the disk at all.
bool InjectedFailure()
{
    const int nError = g_nInjectedWriteError;
    if (nError == 0)
        return false;
    errno = nError;
    return true;
}

// The file a save replaces. A symbolic link is followed to the file it
// names, as far as a chain of links goes: renaming over the link itself would
// make it a plain file and leave the file it names as it was. A relative
// link names its file from the link's own folder. False, with errno, for a
// chain that does not end (a loop).
bool FileBehindLinks(const std::string& path, std::string* pTarget)
{
    constexpr int kMostLinks = 40; // as many as the system itself follows
    std::string current = path;
    for (int n = 0; n < kMostLinks; ++n) {
        struct stat link {};
        if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            *pTarget = current;
            return true;
        }
        std::string named(std::size_t(link.st_size > 0 ? link.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(current.c_str(), named.data(), named.size());
        if (length < 0)
            return false;
        named.resize(std::size_t(length));
        const std::size_t slash = current.rfind('/');
        const bool bAbsolute = !named.empty() && named.front() == '/';
        current = bAbsolute || slash == std::string::npos ? named : current.substr(0, slash + 1) + named;
    }
    errno = ELOOP;
    return false;
}

} // namespace

std::string SpecialFileReason(const std::string& path)
{
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0)
        return "";
    // A link and a folder are no special files here: a save writes through
    // the one and fails in the rename over the other, which says so itself.
    if (S_ISLNK(file.st_mode) || S_ISDIR(file.st_mode))
        return "";
    return fs::NotRegularReason(unsigned(file.st_mode));
}

namespace {

// The temporary's name for the file and a process: the file's name and
// ".tmp<pid>", its name cut short where both together would be longer than
// a name may be, so a file of the longest name can be saved too.
std::string TemporaryName(const std::string& name, long pid)
{
    constexpr std::size_t kLongestName = NAME_MAX;
    const std::string suffix = ".tmp" + std::to_string(pid);
    return name.substr(0, kLongestName - suffix.size()) + suffix;
}

std::mutex g_sweepLock;
std::set<std::string> g_swept;
std::function<void(const std::string&)> g_leftoverSink;

bool IsRunning(long pid) { return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH; }

// The pid in a temporary's name of the file, or 0 for a name that is none.
long PidOfTemporary(const std::string& entry, const std::string& name)
{
    const std::size_t at = entry.rfind(".tmp");
    if (at == std::string::npos || at + 4 == entry.size())
        return 0;
    const std::string digits = entry.substr(at + 4);
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long pid = std::stol(digits);
    return pid > 0 && entry == TemporaryName(name, pid) ? pid : 0;
}

// A run killed while it wrote a file leaves its temporary beside it: the
// first save of that file in a later run removes it, and says so. One
// that a running process still writes is left to it.
void RemoveLeftoverTemporaries(const std::string& target)
{
    std::vector<std::string> removed;
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(g_sweepLock);
        if (!g_swept.insert(target).second)
            return;
        sink = g_leftoverSink;
    }
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = target.substr(folder.size());
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        const long pid = PidOfTemporary(entry->d_name, name);
        if (pid != 0 && pid != long(::getpid()) && !IsRunning(pid))
            leftovers.push_back(folder + entry->d_name);
    }
    ::closedir(listing);
    for (const std::string& leftover : leftovers) {
        struct stat file {};
        if (::lstat(leftover.c_str(), &file) == 0 && S_ISREG(file.st_mode) && std::remove(leftover.c_str()) == 0)
            removed.push_back(leftover);
    }
    // Told with the lock free: the log that hears it saves a file itself.
    for (const std::string& leftover : removed)
        if (sink)
            sink("Removed " + leftover + ", left by an earlier run that ended while it wrote " + target);
}

// The permission bits of an existing file, which its replacement keeps.
bool PermissionsOf(const std::string& path, mode_t* pMode)
{
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0)
        return false;
    *pMode = before.st_mode & 07777;
    return true;
}

} // namespace

std::string LastWriteError() { return t_strLastWriteError; }

void FailWritesForTesting(int nError) { g_nInjectedWriteError = nError; }

void SetLeftoverTemporarySink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(g_sweepLock);
    g_leftoverSink = std::move(sink);
}

bool MayReplaceFile(const std::string& path)
{
    // The effective user decides, as for an open: root may write any file.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, bool createFolders)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target(path);
    if (createFolders && target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    return ReplaceFile(path, bytes, true) == ReplaceResult::kReplaced;
}

bool PendingReplacement::Begin(const std::string& pathAsNamed)
{
    Abandon();
    // A name the program could not hold is the shown form of another: a
    // file made under it would be one the user never named.
    if (std::string refused = fs::RefusedNameReason(pathAsNamed); !refused.empty()) {
        t_strLastWriteError = refused;
        return false;
    }
    std::string path;
    if (!FileBehindLinks(pathAsNamed, &path)) {
        NoteFailure(errno);
        return false;
    }
    // Before the check for writing: a device the user may not write is
    // refused for what it is, not for its permission bits.
    const std::string special = SpecialFileReason(path);
    if (!special.empty()) {
        t_strLastWriteError = special;
        return false;
    }
    if (!MayReplaceFile(path)) {
        t_strLastWriteError = kWriteProtected;
        return false;
    }
    RemoveLeftoverTemporaries(path);
    mode_t mode = 0;
    m_bExisted = PermissionsOf(path, &mode);
    m_mode = mode;
    m_strTarget = path;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    m_strTemporary = folder + TemporaryName(path.substr(folder.size()), long(::getpid()));
    return true;
}

bool PendingReplacement::Commit(bool syncToDisk)
{
    if (m_strTemporary.empty())
        return false;
    int nError = 0;
    // Before the rename: the file never stands under its name with other
    // bits. A file system without permission bits (FAT) has none to keep.
    if (m_bExisted && ::chmod(m_strTemporary.c_str(), mode_t(m_mode)) != 0) {
    }
    if (syncToDisk) {
        const int fd = ::open(m_strTemporary.c_str(), O_RDONLY);
        if (fd < 0 || ::fsync(fd) != 0)
            nError = errno ? errno : EIO;
        if (fd >= 0)
            ::close(fd);
    }
    if (nError == 0 && std::rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0)
        nError = errno ? errno : EIO;
    if (nError != 0) {
        NoteFailure(nError);
        Abandon();
        return false;
    }
    m_strTemporary.clear();
    return true;
}

void PendingReplacement::Abandon()
{
    // Only a file its writer made: whatever else stands under that name
    // (a folder) is not ours, and stopped the writer from making one.
    struct stat temporary {};
    if (!m_strTemporary.empty() && ::lstat(m_strTemporary.c_str(), &temporary) == 0 && S_ISREG(temporary.st_mode))
        std::remove(m_strTemporary.c_str());
    m_strTemporary.clear();
}

ReplaceResult ReplaceFile(const std::string& pathAsNamed, const std::string& bytes, bool syncToDisk)
{
    PendingReplacement replacement;
    if (!replacement.Begin(pathAsNamed))
        return ReplaceResult::kNotCreated;
    std::FILE* file = std::fopen(replacement.TemporaryPath().c_str(), "wb");
    if (!file) {
        NoteFailure(errno);
        return ReplaceResult::kNotCreated;
    }
    // The first failure's errno names the reason; clean-up may change errno.
    int nError = 0;
    auto check = [&nError](bool ok) {
        if (!ok && nError == 0)
            nError = errno ? errno : EIO;
        return ok;
    };
    errno = 0;
    bool written = check(!InjectedFailure()) &&
                   check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) &&
                   check(std::fflush(file) == 0);
    if (written && syncToDisk)
        written = check(::fsync(::fileno(file)) == 0);
    written = check(std::fclose(file) == 0) && written;
    if (!written) {
        NoteFailure(nError);
        return ReplaceResult::kNotWritten;
    }
    // The data is synced already, when it is to be.
    return replacement.Commit(false) ? ReplaceResult::kReplaced : ReplaceResult::kNotWritten;
}

bool AppendToFile(const std::string& path, const std::string& bytes)
{
    if (std::string refused = fs::RefusedNameReason(path); !refused.empty()) {
        t_strLastWriteError = refused;
        return false;
    }
    // Opening a named pipe to write waits for a reader: it is refused first.
    std::string file;
    if (FileBehindLinks(path, &file)) {
        const std::string special = SpecialFileReason(file);
        if (!special.empty()) {
            t_strLastWriteError = special;
            return false;
        }
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) {
        NoteFailure(errno);
        return false;
    }
    struct stat before {};
    bool written = ::fstat(fd, &before) == 0;
    std::size_t done = 0;
    if (written && InjectedFailure())
        written = false;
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
