#include "platform/dynlib/DynamicLibrary.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>

namespace {

std::map<std::string, std::string>& Overrides()
{
    static std::map<std::string, std::string> overrides;
    return overrides;
}

std::string ExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    path[length] = '\0';
    char* slash = std::strrchr(path, '/');
    if (!slash)
        return ".";
    *slash = '\0';
    return path;
}

// "Simbion.dll" -> "libSimbion.so".
std::string SharedObjectName(const char* pszName)
{
    std::string stem = pszName;
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && strcasecmp(stem.c_str() + dot, ".dll") == 0)
        stem.resize(dot);
    return "lib" + stem + ".so";
}

} // namespace

HMODULE LoadLibrary(const char* pszName)
{
    if (!pszName || !*pszName)
        return nullptr;
    const std::string file = platform::LibraryFileFor(pszName);
    // RTLD_NOW: a library with unresolved symbols fails here, not in the
    // middle of a frame. RTLD_LOCAL keeps its symbols out of ours.
    return static_cast<HMODULE>(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
}

FARPROC GetProcAddress(HMODULE hModule, const char* pszProcName)
{
    if (!hModule || !pszProcName)
        return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(hModule, pszProcName));
}

BOOL FreeLibrary(HMODULE hModule)
{
    return hModule && dlclose(hModule) == 0 ? TRUE : FALSE;
}

namespace platform {

std::string LibraryFileFor(const char* pszName)
{
    const auto found = Overrides().find(pszName);
    if (found != Overrides().end())
        return found->second;
    // A path with a folder is taken as it is; a bare name is looked for
    // beside the executable only.
    if (std::strchr(pszName, '/'))
        return pszName;
    return ExecutableFolder() + "/" + SharedObjectName(pszName);
}

bool LibraryFileExists(const char* pszName)
{
    return pszName && *pszName && access(LibraryFileFor(pszName).c_str(), F_OK) == 0;
}

void SetLibraryFile(const char* pszName, const char* pszPath)
{
    if (pszPath)
        Overrides()[pszName] = pszPath;
    else
        Overrides().erase(pszName);
}

} // namespace platform
