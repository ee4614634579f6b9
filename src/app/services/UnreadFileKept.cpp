#include "app/services/UnreadFileKept.h"

#include "app/services/SaveFailures.h"
#include "platform/fs/Path.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

bool IsFileThere(const std::string& programPath)
{
    struct stat info {};
    return ::stat(platform::fs::ToNativePath(programPath).c_str(), &info) == 0 || errno != ENOENT;
}

std::string WhyNotReadWhole(const std::string& programPath, platform::fs::FileKind kind)
{
    const std::string nativePath = platform::fs::ToNativePath(programPath);
    const std::string refusal = platform::fs::RefusalReason(nativePath, kind);
    if (!refusal.empty() || !IsFileThere(programPath))
        return refusal;
    return ::access(nativePath.c_str(), R_OK) == 0 ? "" : std::strerror(errno);
}

void TellUnreadFileKept(const std::string& file, const std::string& reason)
{
    // Known by where it is: the program may name one file several ways.
    static std::set<std::string> s_told;
    std::error_code error;
    const std::filesystem::path where = std::filesystem::absolute(platform::fs::ToNativePath(file), error);
    if (!s_told.insert(where.lexically_normal().string()).second)
        return;
    const std::string why = reason.empty() ? "" : " (" + reason + ")";
    ReportFailedSave(file, "it could not be read when the program started" + why + ", so it is kept as it is");
}
