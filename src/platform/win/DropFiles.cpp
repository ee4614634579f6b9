/*
 * Keeps the set of windows that accept drops and the set of open drop records. A drop handle is
 * the address of a heap record, which lives from CreateDrop until DragFinish removes it from the
 * set and deletes it.
 */
#include "platform/win/DropFiles.h"

#include <cstring>
#include <set>

namespace platform {
namespace {

struct Drop {
    std::vector<std::string> paths;
};

std::set<Drop*>& LiveDrops()
{
    static std::set<Drop*> drops;
    return drops;
}

std::set<HWND>& Accepting()
{
    static std::set<HWND> windows;
    return windows;
}

Drop* Find(HDROP hDrop)
{
    auto* drop = reinterpret_cast<Drop*>(hDrop);
    // The pointer is only compared with the set, not followed, so an unknown or finished handle
    // yields null.
    return LiveDrops().count(drop) ? drop : nullptr;
}

} // namespace

bool AcceptsDroppedFiles(HWND hWnd) { return Accepting().count(hWnd) != 0; }

HDROP CreateDrop(const std::vector<std::string>& paths)
{
    auto* drop = new Drop{paths};
    LiveDrops().insert(drop);
    return reinterpret_cast<HDROP>(drop);
}

int OpenDropCount() { return int(LiveDrops().size()); }

} // namespace platform

void DragAcceptFiles(HWND hWnd, BOOL bAccept)
{
    if (bAccept)
        platform::Accepting().insert(hWnd);
    else
        platform::Accepting().erase(hWnd);
}

UINT DragQueryFile(HDROP hDrop, UINT nIndex, char* pszFile, UINT nSize)
{
    platform::Drop* drop = platform::Find(hDrop);
    if (!drop)
        return 0;
    if (nIndex == 0xFFFFFFFFu)
        return UINT(drop->paths.size());
    if (nIndex >= drop->paths.size())
        return 0;
    const std::string& path = drop->paths[nIndex];
    if (!pszFile)
        return UINT(path.size());
    if (nSize == 0)
        return 0;
    // One byte is kept for the NUL: a 10-character path with nSize 8 copies 7 characters and
    // returns 7.
    const size_t copied = std::min<size_t>(path.size(), nSize - 1);
    std::memcpy(pszFile, path.data(), copied);
    pszFile[copied] = '\0';
    return UINT(copied);
}

void DragFinish(HDROP hDrop)
{
    platform::Drop* drop = platform::Find(hDrop);
    if (!drop)
        return;
    platform::LiveDrops().erase(drop);
    delete drop;
}
