#include "platform/fs/ReadFile.h"

#include "platform/d3dx/ImageDecoder.h"
#include "platform/fs/Path.h"
#include "platform/fs/RefusedNames.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <map>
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
    // No file of the kind is empty: an empty one is refused as such, not
    // handed on to fail as damaged.
    bool bNeverEmpty;
};

// Each far beyond the largest file of its kind the program makes or ships
// (a scene of some megabytes, a terrain of a few hundred), and below what
// reading it whole would cost a machine.
constexpr KindLimit kKinds[] = {
    {FileKind::kSettings, "settings file", 16 * kMB, false},
    {FileKind::kXml, "XML file", 256 * kMB, true},
    {FileKind::kMesh, "X file", 256 * kMB, true},
    {FileKind::kPicture, "picture", 256 * kMB, true},
    {FileKind::kSound, "sound", 256 * kMB, true},
    {FileKind::kMusic, "song", 16 * kMB, true},
    {FileKind::kShader, "effect or shader", 16 * kMB, true},
    {FileKind::kTerrain, "terrain file", 4096 * kMB, false},
    {FileKind::kRecording, "message archive", 4096 * kMB, false},
    {FileKind::kOther, "file", 1024 * kMB, false},
};

const KindLimit& LimitOf(FileKind kind)
{
    for (const KindLimit& limit : kKinds)
        if (limit.kind == kind)
            return limit;
    return kKinds[std::size(kKinds) - 1];
}

std::mutex g_sinkLock;
thread_local int t_nCallerSays = 0;
std::function<void(const std::string&, const std::string&)> g_sink;

void Say(const std::string& file, const std::string& reason)
{
    if (t_nCallerSays > 0)
        return;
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
    if (info.st_size == 0 && limit.bNeverEmpty)
        return "the file is empty";
    return "";
}

bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

// Files refused for what their bytes say (a picture's size), by the path
// the system names them with: asked after a failed read, a caller learns
// the refusal as it learns one made for what the file is. Forgotten when the
// file is next read whole.
std::mutex g_contentLock;
std::map<std::string, std::string> g_contentRefusals;

void NoteContentRefusal(const std::string& nativePath, const std::string& reason)
{
    std::lock_guard lock(g_contentLock);
    if (reason.empty())
        g_contentRefusals.erase(nativePath);
    else
        g_contentRefusals[nativePath] = reason;
}

std::string ContentRefusal(const std::string& nativePath)
{
    std::lock_guard lock(g_contentLock);
    const auto found = g_contentRefusals.find(nativePath);
    return found == g_contentRefusals.end() ? std::string() : found->second;
}

// Every picture becomes a texture or is laid out like one: a header that
// says more pixels than the largest texture is refused before anything is
// decoded, for every reader of pictures alike.
std::string RefusalOfBytes(const std::string& bytes, FileKind kind)
{
    UINT nWidth = 0, nHeight = 0;
    if (kind != FileKind::kPicture || !d3dx::IsImageTooLarge(bytes.data(), UINT(bytes.size()), &nWidth, &nHeight))
        return "";
    return "its " + std::to_string(nWidth) + " x " + std::to_string(nHeight) +
           " pixels are more than the program can use (" + std::to_string(d3dx::kMaxImageSide) + " x " +
           std::to_string(d3dx::kMaxImageSide) + ")";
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

std::string SystemReason(int error)
{
    switch (error) {
    case ELOOP:
        return "it is a loop of symbolic links (too many levels of symbolic links)";
    case EACCES:
    case EPERM:
        return "it may not be read (permission denied)";
    default:
        return std::strerror(error);
    }
}

namespace {

// What the file is, its size or its permissions, as stat and access tell.
std::string RefusalOfFile(const std::string& nativePath, FileKind kind)
{
    // A name the program could not hold names no file it may read, whatever
    // stands under its shown form.
    if (std::string reason = RefusedNameReason(nativePath); !reason.empty())
        return reason;
    struct stat info {};
    if (::stat(nativePath.c_str(), &info) != 0)
        return IsMissing(errno) ? "" : SystemReason(errno);
    std::string reason = ReasonFromStat(info, kind);
    if (reason.empty() && S_ISREG(info.st_mode) && ::access(nativePath.c_str(), R_OK) != 0 && !IsMissing(errno))
        reason = SystemReason(errno);
    return reason;
}

} // namespace

std::string RefusalReason(const std::string& nativePath, FileKind kind)
{
    std::string reason = RefusalOfFile(nativePath, kind);
    if (reason.empty() && kind == FileKind::kPicture)
        reason = ContentRefusal(nativePath);
    return reason;
}

bool IsFileThere(const std::string& programPath)
{
    struct stat info {};
    return ::stat(ToNativePath(programPath).c_str(), &info) == 0 || !IsMissing(errno);
}

bool IsRefused(const std::string& programPath, FileKind kind)
{
    return !RefusalReason(ToNativePath(programPath), kind).empty();
}

int OpenForReading(const std::string& nativePath, FileKind kind, std::string* pReason, bool bAlsoWrite, bool* pSaid)
{
    if (pSaid)
        *pSaid = false;
    // Not what the last read of its bytes said: the file may have changed.
    std::string reason = RefusalOfFile(nativePath, kind);
    int fd = -1;
    if (reason.empty()) {
        // Not blocking: a file replaced by a named pipe since it was looked
        // at must not wait here for a writer that never comes.
        fd = ::open(nativePath.c_str(), (bAlsoWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            reason = SystemReason(error);
            // A file that is not there is no refusal: its caller goes on
            // without it as it does with any optional file.
            // Nor is a file that may be read but not written: the caller
            // opens it for reading alone.
            if (IsMissing(error) || bAlsoWrite) {
                if (pReason)
                    *pReason = reason;
                errno = error;
                return -1;
            }
        }
    }
    if (fd >= 0) {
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
    // A refused name was said where it was read, with the file it names.
    const bool bSaidAlready = !RefusedNameReason(nativePath).empty();
    if (!bSaidAlready)
        Say(nativePath, reason);
    if (pReason)
        *pReason = reason;
    if (pSaid)
        *pSaid = bSaidAlready || t_nCallerSays == 0;
    errno = EINVAL;
    return -1;
}

bool ReadWholeFile(const std::string& programPath, std::string* pBytes, FileKind kind, std::string* pReason,
                   bool* pSaid)
{
    return ReadNativeFile(ToNativePath(programPath), pBytes, kind, pReason, pSaid);
}

bool ReadNativeFile(const std::string& nativePath, std::string* pBytes, FileKind kind, std::string* pReason,
                    bool* pSaid)
{
    pBytes->clear();
    std::string reason;
    const int fd = OpenForReading(nativePath, kind, &reason, false, pSaid);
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
    if (bRead) {
        reason = RefusalOfBytes(*pBytes, kind);
        NoteContentRefusal(nativePath, reason);
        if (!reason.empty()) {
            Say(nativePath, reason);
            if (pSaid)
                *pSaid = t_nCallerSays == 0;
            bRead = false;
        }
    }
    if (!bRead) {
        pBytes->clear();
        if (pReason)
            *pReason = reason;
    }
    return bRead;
}

CallerSaysRefusals::CallerSaysRefusals() { ++t_nCallerSays; }

CallerSaysRefusals::~CallerSaysRefusals() { --t_nCallerSays; }

void SetRefusedFileSink(std::function<void(const std::string& file, const std::string& reason)> sink)
{
    std::lock_guard lock(g_sinkLock);
    g_sink = std::move(sink);
}

void SayRefusedFile(const std::string& nativePath, const std::string& reason) { Say(nativePath, reason); }

} // namespace platform::fs
