// The files of a WM_DROPFILES record, as a window procedure reads them.
#pragma once

#include "platform/win/DropFiles.h"

#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> DroppedFiles(WPARAM wParam)
{
    auto drop = reinterpret_cast<HDROP>(wParam);
    std::vector<std::string> files;
    const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH];
        DragQueryFile(drop, i, path, sizeof path);
        files.push_back(path);
    }
    return files;
}

} // namespace testsupport
