#include "platform/registry/Registry.h"

#include "platform/registry/RegistryFile.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

struct HKEY__ {
    std::string path;
};

namespace {

HKEY__ g_currentUser{""};
std::mutex g_registryMutex;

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

} // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;

LONG RegCreateKeyEx(HKEY root, const char* subKey, HKEY* result)
{
    std::lock_guard lock(g_registryMutex);
    std::string path = JoinPath(root, subKey);
    platform::RegistryFile file(platform::RegistryFilePath());
    if (!file.HasKey(path)) {
        file.AddKey(path);
        if (!file.Save())
            return ERROR_ACCESS_DENIED;
    }
    *result = new HKEY__{path};
    return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY root, const char* subKey, HKEY* result)
{
    std::lock_guard lock(g_registryMutex);
    std::string path = JoinPath(root, subKey);
    platform::RegistryFile file(platform::RegistryFilePath());
    if (!file.HasKey(path))
        return ERROR_FILE_NOT_FOUND;
    *result = new HKEY__{path};
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const char* valueName, DWORD type, const BYTE* data, DWORD size)
{
    if (!IsValidKey(key) || (type != REG_SZ && type != REG_DWORD))
        return ERROR_INVALID_HANDLE;
    platform::RegistryValue value{type, {}};
    if (type == REG_DWORD) {
        if (size != sizeof(DWORD))
            return ERROR_INVALID_HANDLE;
        value.bytes.assign(data, data + size);
    } else {
        // Stored without its terminating zero; a text cut short by size keeps
        // what fits.
        const char* text = reinterpret_cast<const char*>(data);
        value.bytes.assign(data, data + strnlen(text, size));
    }
    std::lock_guard lock(g_registryMutex);
    platform::RegistryFile file(platform::RegistryFilePath());
    file.SetValue(key->path, valueName ? valueName : "", value);
    return file.Save() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegQueryValueEx(HKEY key, const char* valueName, DWORD* type, BYTE* data, DWORD* size)
{
    if (!IsValidKey(key))
        return ERROR_INVALID_HANDLE;
    platform::RegistryValue value;
    {
        std::lock_guard lock(g_registryMutex);
        platform::RegistryFile file(platform::RegistryFilePath());
        if (!file.GetValue(key->path, valueName ? valueName : "", &value))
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
