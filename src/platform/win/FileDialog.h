// The common file dialogs.
//
// Offers: GetOpenFileName and GetSaveFileName with the program's
// OPENFILENAME record (filter pairs separated by NULs, file and title
// buffers, title, default extension, overwrite prompt); names in the
// program's form (backslashes, any case) are converted to this system's
// both ways, and a save over a file that exists asks first, however the
// file was named; a scripted mode for tests, which answers both from one
// queue of file names (an empty queue cancels) and keeps a history.
// Does not offer (yet): multiple selection, hooks.
#pragma once

#include "platform/win/WinTypes.h"

#include <optional>
#include <string>
#include <vector>

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    // "Text (*.txt)\0*.txt\0", ended by a second NUL.
    const char* lpstrFilter;
    char* lpstrFile; // in: the proposed name; out: the chosen path
    DWORD nMaxFile;
    char* lpstrFileTitle; // out: the chosen file's name without its folder
    DWORD nMaxFileTitle;
    const char* lpstrInitialDir;
    const char* lpstrTitle;
    DWORD Flags;
    const char* lpstrDefExt; // added when the chosen name has no extension
};

// FALSE when the user cancels.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

namespace platform {

struct FileDialogRecord {
    std::string title;
    std::string proposed;
    std::string answer; // empty for a cancel
};

// The filter pairs as the dialog lists them: "Text (*.txt)" for both
// "Text (*.txt)" and "Text" with the pattern "*.txt"; ";;" between pairs.
std::string FileDialogFilter(const char* filter);

class FileDialogService {
public:
    static void SetScripted(bool scripted);
    static bool IsScripted();
    // The next dialog chooses path; std::nullopt cancels it.
    static void QueueAnswer(std::optional<std::string> path);
    static const std::vector<FileDialogRecord>& History();
    static void ClearHistory();
};

} // namespace platform
