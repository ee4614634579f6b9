// Menus: pop-up menus of text items with command ids, separators and
// nested pop-ups, their enabled and ticked state, and tracking one at the
// cursor.
//
// Offers: menus made item by item or from a registered template by
// resource id (LoadMenu); item state by command or by position; tracking a
// pop-up (a Qt menu) that asks its owner for the state of each pop-up as it
// opens (WM_INITMENUPOPUP) and posts the chosen item's WM_COMMAND; a
// scripted mode for tests, which opens the pop-ups on the way to a queued
// command instead of showing anything, and keeps a history.
// Does not offer: menu bars of windows, bitmaps, owner drawing, radio
// items, keyboard navigation of its own (Qt's applies).
#pragma once

#include "platform/win/Windows.h"

#include <string>
#include <vector>

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
// The chosen command comes back as TrackPopupMenu's result instead of a
// posted WM_COMMAND (0 when none), for owners that are no frame windows.
constexpr UINT TPM_RETURNCMD = 0x0100;

constexpr UINT WM_INITMENUPOPUP = 0x0117;

// One line of a menu template: a pop-up opens a level, its items follow one
// level deeper. A separator has no text.
struct MENUTEMPLATEITEM {
    int nLevel;
    UINT uFlags; // MF_POPUP, MF_SEPARATOR or MF_STRING
    UINT uId;
    const char* pszText;
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// A pop-up item takes the submenu (as uIdOrSubMenu) into its keeping.
BOOL AppendMenu(HMENU hMenu, UINT uFlags, std::uintptr_t uIdOrSubMenu, const char* pszText);
BOOL DestroyMenu(HMENU hMenu);
// The template registered under the id, made into a menu whose pop-ups are
// its items; null when there is none.
HMENU LoadMenu(HINSTANCE hInstance, int nResourceId);
HMENU GetSubMenu(HMENU hMenu, int nPosition);
int GetMenuItemCount(HMENU hMenu);
// 0 for a separator, -1 (as UINT) for a pop-up or a missing item.
UINT GetMenuItemID(HMENU hMenu, int nPosition);
// MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR of the item,
// or -1 (as UINT) when there is none. By command, nested pop-ups are
// searched too.
UINT GetMenuState(HMENU hMenu, UINT uItem, UINT uFlags);
// Both return the item's previous state of that kind, or -1 (as UINT).
UINT EnableMenuItem(HMENU hMenu, UINT uItem, UINT uEnable);
UINT CheckMenuItem(HMENU hMenu, UINT uItem, UINT uCheck);
int GetMenuString(HMENU hMenu, UINT uItem, char* pszText, int nMax, UINT uFlags);
// Shows the pop-up at the screen point, owned by the window; returns when
// it closes. The chosen item's command arrives as a posted WM_COMMAND, or
// with TPM_RETURNCMD as the result.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hOwner, const RECT* pRect);

namespace platform {

// Menu templates of the program's resources.
void RegisterMenuTemplate(int nResourceId, const MENUTEMPLATEITEM* pItems, int nCount);

struct MenuTrackRecord {
    int x = 0;
    int y = 0;
    UINT flags = 0;
    // The pop-ups that opened, in order, and the chosen command (0: none).
    std::vector<HMENU> opened;
    UINT chosen = 0;
    // Whether the command was posted (a greyed item is not).
    bool posted = false;
};

class MenuService {
public:
    static void SetScripted(bool scripted);
    static bool IsScripted();
    // The next tracked menu goes to this command; 0 (or an empty queue)
    // opens the menu and closes it without a choice.
    static void QueueChoice(UINT command);
    static const std::vector<MenuTrackRecord>& History();
    static void ClearHistory();
};

} // namespace platform
