#include "platform/fs/Path.h"

#include "platform/fs/NativeName.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform::fs {
namespace {

namespace stdfs = std::filesystem;

// The entry of folder that the program's part names: its UTF-8 name, the
// part's own bytes (a name written in the code page), or an entry equal to
// it without case; else the UTF-8 name, for a file to be created.
std::string MatchInFolder(const stdfs::path& folder, const std::string& part)
{
    const std::string native = ToNativeName(part);
    std::error_code error;
    if (stdfs::exists(folder / native, error))
        return native;
    if (native != part && stdfs::exists(folder / part, error))
        return part;
    stdfs::directory_iterator entries(folder.empty() ? stdfs::path(".") : folder, error);
    if (error)
        return native;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        // A name the program cannot hold is never the one it asks for.
        std::string program;
        if (ToProgramName(name, &program) && SameNameWithoutCase(program, part))
            return name;
    }
    return native;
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
        return ToNativeName(path);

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

std::string ResolvedProgramPath(const std::string& programPath)
{
    // Every part of the result is a part of programPath or the entry that
    // matched it, so the program's code page holds it.
    const std::string native = ToNativePath(programPath);
    std::string program;
    return ToProgramName(native, &program) ? program : programPath;
}

std::string ProgramWorkingFolder()
{
    std::error_code error;
    const std::string native = stdfs::current_path(error).string();
    std::string program;
    return !error && ToProgramName(native, &program) ? program : ".";
}

std::string HeldNativePath(const std::string& nativePath)
{
    std::string program;
    if (ToProgramName(nativePath, &program))
        return nativePath;
    std::error_code error;
    const stdfs::path working = stdfs::current_path(error);
    if (error)
        return nativePath;
    // Relative ("../x/demo.scn", "./demo.scn") or through links, the path's
    // folder is taken to the folder it reaches, as the working folder's own
    // name is: only then does the way from one to the other show. The file
    // keeps its own name, a link too: its folder is the one named.
    const stdfs::path whole = working / nativePath;
    const stdfs::path folder = stdfs::weakly_canonical(whole.parent_path(), error);
    if (error)
        return nativePath;
    const std::string relative = (folder / whole.filename()).lexically_relative(working).string();
    return !relative.empty() && ToProgramName(relative, &program) ? relative : nativePath;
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
