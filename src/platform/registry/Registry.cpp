#include "platform/registry/Registry.h"

#include "platform/registry/RegistryFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

struct HKEY__ {
    std::string path;
};

namespace {

HKEY__ g_currentUser{""};
std::mutex g_registryMutex;
// While writes are deferred, the store with the changes not yet written.
bool g_bDeferred = false;
std::unique_ptr<platform::RegistryFile> g_pPending;
// Whether the store read last was not read, and why: asked after each read.
struct LastRead {
    std::string path;
    std::string notReadReason;
};
LastRead g_lastRead;

std::string JoinPath(HKEY root, const char* subKey)
{
    std::string path = root ? root->path : std::string();
    if (subKey && *subKey) {
        if (!path.empty())
            path += '\\';
        path += subKey;
    }
    return path;
}

bool IsValidKey(HKEY key) { return key && key != HKEY_CURRENT_USER; }

// Under the mutex. A failed write keeps the changes for the next try; a
// store whose file was not read keeps them for this run only.
bool FlushPending()
{
    if (!g_pPending)
        return true;
    if (!g_pPending->NotReadReason().empty() || !g_pPending->Save())
        return false;
    g_pPending.reset();
    return true;
}

// Under the mutex: the store as it stands, the gathered changes included.
// Changes gathered for another file (the folder was switched) are written
// first.
template <class Action>
auto WithStore(Action action)
{
    const std::string path = platform::RegistryFilePath();
    if (g_pPending && g_pPending->GetPath() != path) {
        FlushPending();
        g_pPending.reset();
    }
    if (g_pPending)
        return action(*g_pPending);
    platform::RegistryFile file(path);
    g_lastRead = {path, file.NotReadReason()};
    return action(file);
}

// Under the mutex, after file was changed: written now, or gathered. The
// changes to a store whose file was not read are held in memory: the program
// goes on with them, and the file keeps the settings it holds.
LONG Commit(platform::RegistryFile& file)
{
    if (!g_bDeferred && file.NotReadReason().empty())
        return file.Save() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    if (&file != g_pPending.get())
        g_pPending = std::make_unique<platform::RegistryFile>(std::move(file));
    return ERROR_SUCCESS;
}

} // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;

LONG RegCreateKeyEx(HKEY root, const char* subKey, HKEY* result)
{
    std::lock_guard lock(g_registryMutex);
    std::string path = JoinPath(root, subKey);
    const LONG status = WithStore([&](platform::RegistryFile& file) {
        if (file.HasKey(path))
            return ERROR_SUCCESS;
        file.AddKey(path);
        return Commit(file);
    });
    if (status != ERROR_SUCCESS)
        return status;
    *result = new HKEY__{path};
    return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY root, const char* subKey, HKEY* result)
{
    std::lock_guard lock(g_registryMutex);
    std::string path = JoinPath(root, subKey);
    if (!WithStore([&](platform::RegistryFile& file) { return file.HasKey(path); }))
        return ERROR_FILE_NOT_FOUND;
    *result = new HKEY__{path};
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const char* valueName, DWORD type, const BYTE* data, DWORD size)
{
    if (!IsValidKey(key) || (type != REG_SZ && type != REG_DWORD))
        return ERROR_INVALID_HANDLE;
    platform::RegistryValue value{type, {}, {}};
    if (type == REG_DWORD) {
        if (size != sizeof(DWORD))
            return ERROR_INVALID_HANDLE;
        value.bytes.assign(data, data + size);
    } else if (size > 0) {
        // Stored without its terminating zero; a text cut short by size keeps
        // what fits.
        const char* text = reinterpret_cast<const char*>(data);
        value.bytes.assign(data, data + strnlen(text, size));
    }
    std::lock_guard lock(g_registryMutex);
    return WithStore([&](platform::RegistryFile& file) {
        file.SetValue(key->path, valueName ? valueName : "", value);
        return Commit(file);
    });
}

LONG RegQueryValueEx(HKEY key, const char* valueName, DWORD* type, BYTE* data, DWORD* size)
{
    if (!IsValidKey(key))
        return ERROR_INVALID_HANDLE;
    platform::RegistryValue value;
    {
        std::lock_guard lock(g_registryMutex);
        const bool found = WithStore([&](platform::RegistryFile& file) {
            return file.GetValue(key->path, valueName ? valueName : "", &value);
        });
        if (!found)
            return ERROR_FILE_NOT_FOUND;
    }
    DWORD needed = static_cast<DWORD>(value.bytes.size()) + (value.type == REG_SZ ? 1 : 0);
    if (type)
        *type = value.type;
    if (!size)
        return ERROR_SUCCESS;
    DWORD room = *size;
    *size = needed;
    if (!data)
        return ERROR_SUCCESS;
    if (needed > room)
        return ERROR_MORE_DATA;
    // An empty text has no bytes to copy (and no buffer to copy from).
    if (!value.bytes.empty())
        std::memcpy(data, value.bytes.data(), value.bytes.size());
    if (value.type == REG_SZ)
        data[value.bytes.size()] = 0;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    if (!IsValidKey(key))
        return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}

namespace platform {

bool TakeOversizedRegistryLines() { return platform::RegistryFile::TakeOversizedLines(); }

std::size_t MaxRegistryLineBytes() { return platform::RegistryFile::kMaxLineBytes; }

std::vector<std::string> TakeUnreadRegistryLines() { return platform::RegistryFile::TakeUnreadLines(); }

namespace {

// The value as stored, with the file's own spelling of it; empty when none.
platform::RegistryValue StoredValue(HKEY key, const char* valueName)
{
    platform::RegistryValue value;
    if (!IsValidKey(key))
        return value;
    std::lock_guard lock(g_registryMutex);
    WithStore([&](platform::RegistryFile& file) { return file.GetValue(key->path, valueName ? valueName : "", &value); });
    return value;
}

} // namespace

std::string RegistryDwordText(HKEY key, const char* valueName)
{
    const platform::RegistryValue value = StoredValue(key, valueName);
    return value.type == REG_DWORD ? value.written : "";
}

std::string RegistryUnheldText(HKEY key, const char* valueName)
{
    return platform::RegistryFile::UnheldText(StoredValue(key, valueName));
}

void DeferRegistryWrites(bool bDefer)
{
    std::lock_guard lock(g_registryMutex);
    g_bDeferred = bDefer;
    if (!bDefer)
        FlushPending();
}

bool FlushRegistryWrites()
{
    std::lock_guard lock(g_registryMutex);
    return FlushPending();
}

bool IsRegistryFileKept(std::string* pReason)
{
    std::lock_guard lock(g_registryMutex);
    const std::string path = platform::RegistryFilePath();
    if (g_pPending && g_pPending->GetPath() == path)
        *pReason = g_pPending->NotReadReason();
    else if (g_lastRead.path == path)
        *pReason = g_lastRead.notReadReason;
    else
        *pReason = platform::RegistryFile(path).NotReadReason();
    return !pReason->empty();
}

bool HasGatheredRegistryWrites()
{
    std::lock_guard lock(g_registryMutex);
    return g_pPending != nullptr;
}

std::string RegistryFilePath()
{
    if (const char* dir = std::getenv("BRELMORA_CONFIG_DIR"); dir && *dir)
        return std::string(dir) + "/registry.txt";
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = ".";
    return base + "/Fenzik/Brelmora/registry.txt";
}

} // namespace platform
