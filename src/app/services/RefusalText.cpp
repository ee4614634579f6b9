#include "app/services/RefusalText.h"

#include "platform/fs/Path.h"

std::string WithRefusalReason(const std::string& text, const std::string& programPath,
                              platform::fs::FileKind kind)
{
    const std::string reason = platform::fs::RefusalReason(platform::fs::ToNativePath(programPath), kind);
    return reason.empty() ? text : text + "\n\n" + programPath + ": " + reason;
}
