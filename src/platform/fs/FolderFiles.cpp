#include "platform/fs/FolderFiles.h"

#include "platform/fs/NativeName.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>
#include <system_error>

namespace platform::fs {

std::vector<std::string> ListFolderFiles(const std::string& programFolder, const char* extension,
                                         FolderEntries taken)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ToNativePath(programFolder), error)) {
        if ((taken == FolderEntries::RegularFiles && !entry.is_regular_file(error))
            || strcasecmp(entry.path().extension().c_str(), extension) != 0)
            continue;
        std::string name, reason;
        if (ToProgramName(entry.path().filename().string(), &name, &reason))
            names.push_back(name);
        else
            SayRefusedFile(entry.path().string(), reason);
    }
    // Name order: every run lists and finds the same files, and which of two
    // names differing only in case wins is the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

std::string WithoutExtension(const std::string& fileName)
{
    const size_t dot = fileName.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

} // namespace platform::fs
