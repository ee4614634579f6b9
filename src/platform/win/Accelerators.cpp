/*
 * Turns key messages into WM_COMMAND by looking them up in tables of entries. A table is built
 * from the caller's array or from a copy registered under a resource id, and its handle is the
 * address of a heap Table. The set of live tables decides which handles count: destroying and
 * translating refuse one that is not in it. One process-wide key filter is kept here too, apart
 * from the tables.
 */
#include "platform/win/Accelerators.h"

#include "platform/input/KeyState.h"
#include "platform/win/MessageQueue.h"

#include <map>
#include <set>
#include <vector>

namespace platform {
namespace {

struct Table {
    std::vector<ACCEL> entries;
};

std::set<Table*>& LiveTables()
{
    static std::set<Table*> tables;
    return tables;
}

std::map<int, std::vector<ACCEL>>& Registered()
{
    static std::map<int, std::vector<ACCEL>> tables;
    return tables;
}

KeyMessageFilter& TheFilter()
{
    static KeyMessageFilter filter;
    return filter;
}

bool IsDown(UINT vk) { return (GetKeyState(int(vk)) & 0x8000) != 0; }

// A key entry needs exactly its modifiers: Ctrl+S is not S.
bool ModifiersMatch(BYTE fVirt)
{
    return IsDown(VK_CONTROL) == ((fVirt & FCONTROL) != 0) && IsDown(VK_MENU) == ((fVirt & FALT) != 0)
        && IsDown(VK_SHIFT) == ((fVirt & FSHIFT) != 0);
}

bool Matches(const ACCEL& entry, const MSG& msg)
{
    const bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool charMessage = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    // Modifiers are compared only for virtual-key entries; a character entry matches on the
    // character code alone.
    if (entry.fVirt & FVIRTKEY)
        return keyMessage && msg.wParam == entry.key && ModifiersMatch(entry.fVirt);
    return charMessage && msg.wParam == entry.key;
}

} // namespace

void RegisterAcceleratorTable(int nResourceId, const ACCEL* pEntries, int nCount)
{
    // Registering an id again replaces its entries; tables already loaded from it keep their own
    // copies.
    Registered()[nResourceId].assign(pEntries, pEntries + nCount);
}

void SetKeyMessageFilter(KeyMessageFilter filter) { TheFilter() = std::move(filter); }

// Calling an empty std::function throws, so it is tested first; without a filter the message
// counts as not handled.
bool FilterKeyMessage(MSG* pMsg) { return TheFilter() && TheFilter()(pMsg); }

} // namespace platform

HACCEL CreateAcceleratorTable(const ACCEL* pEntries, int nCount)
{
    auto* table = new platform::Table;
    if (pEntries && nCount > 0)
        table->entries.assign(pEntries, pEntries + nCount);
    platform::LiveTables().insert(table);
    return reinterpret_cast<HACCEL>(table);
}

BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
    auto* table = reinterpret_cast<platform::Table*>(hAccel);
    // Erasing first means a null, unknown or already destroyed handle never reaches the delete.
    if (!platform::LiveTables().erase(table))
        return FALSE;
    delete table;
    return TRUE;
}

HACCEL LoadAccelerators(HINSTANCE__*, int nResourceId)
{
    auto found = platform::Registered().find(nResourceId);
    if (found == platform::Registered().end())
        return nullptr;
    // Each load makes a separate table, which the caller destroys through its own handle.
    return CreateAcceleratorTable(found->second.data(), int(found->second.size()));
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccel, MSG* pMsg)
{
    auto* table = reinterpret_cast<platform::Table*>(hAccel);
    if (!pMsg || !platform::LiveTables().count(table))
        return 0;
    for (const ACCEL& entry : table->entries) {
        if (!platform::Matches(entry, *pMsg))
            continue;
        // The first matching entry wins. Command 100 is sent as wParam 0x00010064, the high word 1
        // marking an accelerator. Nothing reads the table after this call.
        platform::SendWindowMessage(hWnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
