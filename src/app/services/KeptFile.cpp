/*
 * Copies a file's bytes to an unused numbered name beside it and gives back either that name or
 * the reason for failing.
 */
#include "app/services/KeptFile.h"

#include "platform/fs/AtomicFile.h"
#include "platform/fs/ReadFile.h"

#include <filesystem>

std::string FreeNameBeside(const std::string& nativePath)
{
    const std::filesystem::path path(nativePath);
    std::error_code error;
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = path;
        // Only the last extension is split off: "a.tar.gz" gives "a.tar-1.gz", then "a.tar-2.gz".
        candidate.replace_filename(path.stem().string() + "-" + std::to_string(n) + path.extension().string());
        if (!std::filesystem::exists(candidate, error))
            return candidate.string();
    }
}

bool KeepCopyBeside(const std::string& nativePath, std::string* pKeptAs, std::string* pReason)
{
    std::string bytes;
    // Read whole before a name is sought, so a file that cannot be read leaves nothing new beside
    // it.
    if (!platform::fs::ReadNativeFile(nativePath, &bytes, platform::fs::FileKind::kOther)) {
        *pReason = "it cannot be read to keep a copy of it";
        return false;
    }
    const std::string copy = FreeNameBeside(nativePath);
    // Written as every saved file is, whole or not at all.
    if (!platform::WriteFileAtomically(copy, bytes)) {
        *pReason = "no copy of it could be kept: " + platform::LastWriteError();
        return false;
    }
    *pKeptAs = copy;
    return true;
}
