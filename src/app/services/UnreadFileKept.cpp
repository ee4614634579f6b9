#include "app/services/UnreadFileKept.h"

#include "app/services/SaveFailures.h"
#include "platform/fs/Path.h"

#include <filesystem>
#include <set>

std::string WhyNotReadWhole(const std::string& programPath, platform::fs::FileKind kind)
{
    // The reader's own refusal covers what stands there, its size, a loop of
    // links and a file the user may not read.
    return platform::fs::RefusalReason(platform::fs::ToNativePath(programPath), kind);
}

void TellUnreadFileKept(const std::string& file, const std::string& reason, bool bAtStart)
{
    // Known by where it is: the program may name one file several ways.
    static std::set<std::string> s_told;
    std::error_code error;
    const std::filesystem::path where = std::filesystem::absolute(platform::fs::ToNativePath(file), error);
    if (!s_told.insert(where.lexically_normal().string()).second)
        return;
    const std::string why = reason.empty() ? "" : " (" + reason + ")";
    const char* when = bAtStart ? "it could not be read when the program started" : "it could no longer be read";
    ReportFailedSave(file, when + why + ", so it is kept as it is");
}
