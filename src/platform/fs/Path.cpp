#include "platform/fs/Path.h"

#include <cctype>
#include <filesystem>
#include <strings.h>
#include <system_error>

namespace platform::fs {
namespace {

namespace stdfs = std::filesystem;

// The entry of folder whose name equals part without case, or part itself.
std::string MatchInFolder(const stdfs::path& folder, const std::string& part)
{
    std::error_code error;
    if (stdfs::exists(folder / part, error))
        return part;
    stdfs::directory_iterator entries(folder.empty() ? stdfs::path(".") : folder, error);
    if (error)
        return part;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (strcasecmp(name.c_str(), part.c_str()) == 0)
            return name;
    }
    return part;
}

bool StartsWithDriveLetter(const std::string& path)
{
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

} // namespace

std::string ToNativePath(const std::string& programPath)
{
    std::string path = programPath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty() || StartsWithDriveLetter(path))
        return path;

    stdfs::path resolved = path.front() == '/' ? stdfs::path("/") : stdfs::path();
    size_t start = path.front() == '/' ? 1 : 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            resolved /= part.empty() ? "" : part;
        else
            resolved /= MatchInFolder(resolved, part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::string result = resolved.string();
    return result;
}

bool FileExists(const std::string& programPath)
{
    std::error_code error;
    return stdfs::exists(ToNativePath(programPath), error);
}

bool SameFile(const std::string& programPathA, const std::string& programPathB)
{
    std::error_code error;
    return stdfs::equivalent(ToNativePath(programPathA), ToNativePath(programPathB), error) && !error;
}

std::string ToProgramPath(const std::string& nativePath)
{
    std::string path = nativePath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

} // namespace platform::fs
