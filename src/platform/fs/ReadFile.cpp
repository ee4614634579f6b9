#include "platform/fs/ReadFile.h"

#include "platform/fs/Path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {
namespace {

constexpr std::uint64_t kMB = 1024 * 1024;

struct KindLimit {
    FileKind kind;
    const char* name;
    std::uint64_t maxBytes;
};

// Each far beyond the largest file of its kind the program makes or ships
// (a scene of some megabytes, a terrain of a few hundred), and below what
// reading it whole would cost a machine.
constexpr KindLimit kKinds[] = {
    {FileKind::kSettings, "settings file", 16 * kMB},
    {FileKind::kXml, "XML file", 256 * kMB},
    {FileKind::kMesh, "X file", 256 * kMB},
    {FileKind::kPicture, "picture", 256 * kMB},
    {FileKind::kSound, "sound", 256 * kMB},
    {FileKind::kMusic, "song", 16 * kMB},
    {FileKind::kShader, "effect or shader", 16 * kMB},
    {FileKind::kTerrain, "terrain file", 4096 * kMB},
    {FileKind::kRecording, "message archive", 4096 * kMB},
    {FileKind::kOther, "file", 1024 * kMB},
};

const KindLimit& LimitOf(FileKind kind)
{
    for (const KindLimit& limit : kKinds)
        if (limit.kind == kind)
            return limit;
    return kKinds[std::size(kKinds) - 1];
}

std::mutex g_sinkLock;
std::function<void(const std::string&, const std::string&)> g_sink;

void Say(const std::string& file, const std::string& reason)
{
    // Called without the lock: a sink that logs may write a file.
    std::function<void(const std::string&, const std::string&)> sink;
    {
        std::lock_guard lock(g_sinkLock);
        sink = g_sink;
    }
    if (sink)
        sink(file, reason);
}

std::string MegabytesText(std::uint64_t bytes) { return std::to_string((bytes + kMB - 1) / kMB) + " MB"; }

// What the file is, or its size, when that keeps it from being read as kind.
std::string ReasonFromStat(const struct stat& info, FileKind kind)
{
    std::string reason = NotRegularReason(unsigned(info.st_mode));
    if (!reason.empty())
        return reason;
    const KindLimit& limit = LimitOf(kind);
    if (std::uint64_t(info.st_size) > limit.maxBytes)
        return "it is " + MegabytesText(std::uint64_t(info.st_size)) + ", more than any " + limit.name +
               " the program reads (" + MegabytesText(limit.maxBytes) + ")";
    return "";
}

} // namespace

std::uint64_t MaxFileBytes(FileKind kind) { return LimitOf(kind).maxBytes; }

const char* KindName(FileKind kind) { return LimitOf(kind).name; }

std::string NotRegularReason(unsigned mode)
{
    if (S_ISREG(mode))
        return "";
    if (S_ISDIR(mode))
        return "it is a folder, not a regular file";
    if (S_ISFIFO(mode))
        return "it is a named pipe (fifo), not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a regular file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a regular file";
    return "it is not a regular file";
}

std::string RefusalReason(const std::string& nativePath, FileKind kind)
{
    struct stat info {};
    if (::stat(nativePath.c_str(), &info) != 0)
        return "";
    return ReasonFromStat(info, kind);
}

int OpenForReading(const std::string& nativePath, FileKind kind, std::string* pReason, bool bAlsoWrite)
{
    std::string reason = RefusalReason(nativePath, kind);
    int fd = -1;
    if (reason.empty()) {
        // Not blocking: a file replaced by a named pipe since it was looked
        // at must not wait here for a writer that never comes.
        fd = ::open(nativePath.c_str(), (bAlsoWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (pReason)
                *pReason = std::strerror(error);
            errno = error;
            return -1;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            reason = std::strerror(errno);
        else
            reason = ReasonFromStat(info, kind);
        if (reason.empty()) {
            // Reads of a regular file never wait; the flag is dropped so that
            // a reader of the descriptor sees a plain file.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        ::close(fd);
    }
    Say(nativePath, reason);
    if (pReason)
        *pReason = reason;
    errno = EINVAL;
    return -1;
}

bool ReadWholeFile(const std::string& programPath, std::string* pBytes, FileKind kind, std::string* pReason)
{
    return ReadNativeFile(ToNativePath(programPath), pBytes, kind, pReason);
}

bool ReadNativeFile(const std::string& nativePath, std::string* pBytes, FileKind kind, std::string* pReason)
{
    pBytes->clear();
    std::string reason;
    const int fd = OpenForReading(nativePath, kind, &reason);
    if (fd < 0) {
        if (pReason)
            *pReason = reason;
        return false;
    }
    // Sized once from the file's length and read straight in: appending a
    // chunk at a time grew the text again and again, copying it each time,
    // for every texture and terrain the program opens.
    struct stat info {};
    if (::fstat(fd, &info) == 0)
        pBytes->resize(std::size_t(info.st_size));
    const std::uint64_t limit = MaxFileBytes(kind);
    std::size_t got = 0;
    bool bRead = true;
    char buffer[65536];
    // A file that grows while it is read keeps what came after, up to the
    // kind's limit.
    for (;;) {
        const bool bInPlace = got < pBytes->size();
        char* into = bInPlace ? pBytes->data() + got : buffer;
        const std::size_t room = bInPlace ? pBytes->size() - got : sizeof buffer;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                reason = std::strerror(errno);
            bRead = n == 0;
            break;
        }
        if (got + std::size_t(n) > limit) {
            reason = "it grew past " + MegabytesText(limit) + " while it was read";
            bRead = false;
            break;
        }
        if (!bInPlace)
            pBytes->append(buffer, std::size_t(n));
        got += std::size_t(n);
    }
    pBytes->resize(got);
    ::close(fd);
    if (!bRead) {
        pBytes->clear();
        if (pReason)
            *pReason = reason;
    }
    return bRead;
}

void SetRefusedFileSink(std::function<void(const std::string& file, const std::string& reason)> sink)
{
    std::lock_guard lock(g_sinkLock);
    g_sink = std::move(sink);
}

void SayRefusedFile(const std::string& nativePath, const std::string& reason) { Say(nativePath, reason); }

} // namespace platform::fs
