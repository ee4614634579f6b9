/*
 * Maps dialog handles to window procedures. One mutex guards each change and lookup, and it is
 * released before the caller gets the procedure, so calling that procedure does not hold the lock.
 */
#include "platform/win/DialogProc.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct DialogTable {
    std::mutex mutex;
    std::map<HWND, WNDPROC> procs;
};

DialogTable& Table()
{
    static DialogTable table;
    return table;
}

} // namespace

void SetDialogProc(HWND hDialog, WNDPROC proc)
{
    std::lock_guard lock(Table().mutex);
    if (proc)
        Table().procs[hDialog] = proc;
    else
        Table().procs.erase(hDialog);
}

WNDPROC FindDialogProc(HWND hWnd)
{
    std::lock_guard lock(Table().mutex);
    auto found = Table().procs.find(hWnd);
    return found == Table().procs.end() ? nullptr : found->second;
}

} // namespace platform
