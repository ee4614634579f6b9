#include "platform/fs/RefusedNames.h"

#include "platform/fs/NativeName.h"
#include "platform/fs/ReadFile.h"

#include <map>
#include <mutex>

namespace platform::fs {
namespace {

struct Refused {
    std::string native;
    std::string reason;
};

std::mutex g_lock;
// By the whole name as the program holds it.
std::map<std::string, Refused, std::less<>> g_names;
// By each part of such a name that the code page cannot hold: the program
// joins a record's name to its folder, or takes the last part alone.
std::map<std::string, std::string, std::less<>> g_parts;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

template <typename Visit> void ForEachPart(std::string_view path, Visit visit)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (end > start && !visit(path.substr(start, end - start)))
            return;
        start = end + 1;
    }
}

void Remember(std::string_view nativeName, const std::string& shown, const std::string& reason)
{
    std::lock_guard lock(g_lock);
    g_names.emplace(shown, Refused{std::string(nativeName), reason});
    ForEachPart(nativeName, [&](std::string_view part) {
        std::string program;
        if (!ToProgramName(part, &program))
            g_parts.emplace(ShownNativeName(part), reason);
        return true;
    });
}

} // namespace

std::string ReadFileName(std::string_view nativeName, const std::string& where)
{
    std::string program, reason;
    if (ToProgramName(nativeName, &program, &reason))
        return program;
    const std::string shown = ShownNativeName(nativeName);
    Remember(nativeName, shown, reason);
    SayRefusedFile(std::string(nativeName), where.empty() ? reason : reason + "; it is named in " + where);
    return shown;
}

std::string RefusedNameReason(std::string_view path)
{
    // Only a shown form holds a code point: most paths are looked at no more.
    if (path.find("<U+") == std::string_view::npos)
        return "";
    std::lock_guard lock(g_lock);
    std::string reason;
    ForEachPart(path, [&](std::string_view part) {
        const auto found = g_parts.find(part);
        if (found != g_parts.end())
            reason = found->second;
        return reason.empty();
    });
    return reason;
}

std::string WrittenNameText(std::string_view programText)
{
    if (programText.find("<U+") != std::string_view::npos) {
        std::lock_guard lock(g_lock);
        const auto found = g_names.find(programText);
        if (found != g_names.end())
            return found->second.native;
    }
    return ToNativeName(programText);
}

} // namespace platform::fs
