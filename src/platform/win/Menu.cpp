/*
 * Keeps pop-up menus as plain data trees and shows one on request, either as a QMenu built for
 * that one call or, in scripted mode, by taking the answer from a queue. A menu handle is the
 * address of its tree node, and the functions taking one look it up in the set of live menus
 * before touching it. Tracking sends the owner an opening message for each pop-up as it opens, so
 * the owner can set ticks and greying, and only then reads the item states. The choice goes back
 * to the caller or is posted to the owner as a command.
 */
#include "platform/win/Menu.h"

#include "platform/win/MessageQueue.h"
#include "platform/win/PopupPlacement.h"
#include "platform/win/ShownText.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>

namespace platform {
namespace {

struct MenuData;

struct MenuItem {
    UINT flags = 0;
    UINT id = 0;
    std::string text;
    // Set for an item that opens a pop-up. Such an item keeps id 0 and is reached by position
    // only, since searches by command go into the pop-up instead.
    MenuData* sub = nullptr;
};

struct MenuData {
    std::vector<MenuItem> items;
};

struct Template {
    const MENUTEMPLATEITEM* items = nullptr;
    int count = 0;
};

constexpr UINT kNoItem = UINT(-1);
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;

// The registry that makes a handle valid: CreateMenu inserts, DestroyMenu erases.
std::set<MenuData*>& LiveMenus()
{
    static std::set<MenuData*> menus;
    return menus;
}

// Built on first use, so a template can be registered while another source's static objects are
// still being made.
std::map<int, Template>& Templates()
{
    static std::map<int, Template> templates;
    return templates;
}

struct Script {
    bool scripted = false;
    std::deque<UINT> choices;
    std::vector<MenuTrackRecord> history;
};

Script& TheScript()
{
    static Script script;
    return script;
}

// Compares the address only and never reads through it, so null or a stale handle gives null
// instead of a crash.
MenuData* Data(HMENU hMenu)
{
    auto* data = reinterpret_cast<MenuData*>(hMenu);
    return LiveMenus().count(data) ? data : nullptr;
}

HMENU Handle(MenuData* data) { return reinterpret_cast<HMENU>(data); }

// Depth first, in item order: when two items share an id the first one met wins.
MenuItem* FindByCommand(MenuData* data, UINT id)
{
    for (MenuItem& item : data->items) {
        if (item.sub) {
            if (MenuItem* found = FindByCommand(item.sub, id))
                return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// The result points into the menu's item vector, so it must not be kept across an AppendMenu to
// that menu.
MenuItem* FindItem(HMENU hMenu, UINT uItem, UINT uFlags)
{
    MenuData* data = Data(hMenu);
    if (!data)
        return nullptr;
    if (uFlags & MF_BYPOSITION)
        return uItem < data->items.size() ? &data->items[uItem] : nullptr;
    return FindByCommand(data, uItem);
}

// The pop-ups from the menu down to the one holding the command, each with
// its position in its parent.
bool PathTo(MenuData* data, UINT id, std::vector<std::pair<MenuData*, int>>* path)
{
    for (size_t i = 0; i < data->items.size(); ++i) {
        MenuItem& item = data->items[i];
        if (item.sub) {
            // Pushed before the search and popped when it fails, so on success only the pop-ups
            // leading to the command remain. For a command inside the pop-up at position 2 of the
            // top menu, the path is that one pop-up with index 2; the top menu itself is not in
            // it.
            path->push_back({item.sub, int(i)});
            if (PathTo(item.sub, id, path))
                return true;
            path->pop_back();
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return true;
        }
    }
    return false;
}

void NotifyOpened(HWND hOwner, MenuData* data, int index, MenuTrackRecord* record)
{
    record->opened.push_back(Handle(data));
    SendWindowMessage(hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(data), MAKELPARAM(index, 0));
}

// Plays a user's visit without a screen: the top menu opens even when no choice is queued. A
// queued 0 stands for dismissing the menu, and it is used up like any other choice, as is a
// command the menu does not hold.
UINT TrackScripted(MenuData* data, HWND hOwner, MenuTrackRecord* record)
{
    NotifyOpened(hOwner, data, 0, record);
    Script& script = TheScript();
    if (script.choices.empty())
        return 0;
    const UINT choice = script.choices.front();
    script.choices.pop_front();
    std::vector<std::pair<MenuData*, int>> path;
    if (!choice || !PathTo(data, choice, &path))
        return 0;
    for (const auto& [sub, index] : path)
        NotifyOpened(hOwner, sub, index, record);
    return choice;
}

// Matches actions to items by position, which holds because BuildQMenu adds exactly one action per
// item, separators included. The shorter length bounds the loop in case the owner changed the menu
// while handling its opening message.
void SyncActions(QMenu* menu, MenuData* data)
{
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < int(actions.size()) && i < int(data->items.size()); ++i) {
        const MenuItem& item = data->items[size_t(i)];
        actions[i]->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        // Only a ticked item shows a mark, as the program's menus look.
        if (!item.sub && !(item.flags & MF_SEPARATOR)) {
            // Checkable has to come first: Qt ignores setChecked on an action that is not
            // checkable.
            actions[i]->setCheckable(item.flags & MF_CHECKED);
            actions[i]->setChecked(item.flags & MF_CHECKED);
        }
    }
}

void BuildQMenu(QMenu* menu, MenuData* data, HWND hOwner, int index, MenuTrackRecord* record)
{
    for (size_t i = 0; i < data->items.size(); ++i) {
        const MenuItem& item = data->items[i];
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
        } else if (item.sub) {
            BuildQMenu(menu->addMenu(ShownText(item.text.c_str())), item.sub, hOwner, int(i), record);
        } else {
            menu->addAction(ShownText(item.text.c_str()))->setData(item.id);
        }
    }
    // The lambda copies pointers, so data and record must outlive the QMenu. The owner is told
    // first and the states are copied after, otherwise its changes would show only at the next
    // opening.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [=] {
        NotifyOpened(hOwner, data, index, record);
        SyncActions(menu, data);
    });
}

// Qt alone would put a menu taller than the room on either side of the
// pointer at the top of the screen, far from the click.
QPoint MenuCorner(QMenu* menu, QPoint pointer)
{
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return pointer;
    // The style must be applied before sizeHint, or the menu would be placed by a size it does not
    // have on screen.
    menu->ensurePolished();
    return PlacePopup(pointer, menu->sizeHint(), screen->availableGeometry());
}

UINT TrackShown(MenuData* data, int x, int y, HWND hOwner, MenuTrackRecord* record)
{
    QMenu menu;
    BuildQMenu(&menu, data, hOwner, 0, record);
    // Blocks until the menu closes; a dismissed menu gives null and so 0, which is why a command
    // id of 0 cannot be told from no choice.
    QAction* chosen = menu.exec(MenuCorner(&menu, QPoint(x, y)));
    return chosen ? chosen->data().toUInt() : 0;
}

} // namespace

// Only the pointer is stored, so the array must stay alive as long as LoadMenu may be called.
// Registering an id again replaces its template.
void RegisterMenuTemplate(int nResourceId, const MENUTEMPLATEITEM* pItems, int nCount)
{
    Templates()[nResourceId] = {pItems, nCount};
}

void MenuService::SetScripted(bool scripted) { TheScript().scripted = scripted; }
bool MenuService::IsScripted() { return TheScript().scripted; }
void MenuService::QueueChoice(UINT command) { TheScript().choices.push_back(command); }
const std::vector<MenuTrackRecord>& MenuService::History() { return TheScript().history; }
// Drops unused queued choices too, but leaves scripted mode as it was.
void MenuService::ClearHistory()
{
    TheScript().history.clear();
    TheScript().choices.clear();
}

} // namespace platform

using platform::Data;
using platform::MenuData;

HMENU CreateMenu()
{
    auto* data = new MenuData;
    platform::LiveMenus().insert(data);
    return platform::Handle(data);
}

HMENU CreatePopupMenu() { return CreateMenu(); }

// A pop-up must be a live menu, or nothing is added and FALSE comes back. Once appended it belongs
// to this menu, whose DestroyMenu destroys it as well.
BOOL AppendMenu(HMENU hMenu, UINT uFlags, std::uintptr_t uIdOrSubMenu, const char* pszText)
{
    MenuData* data = Data(hMenu);
    if (!data)
        return FALSE;
    platform::MenuItem item;
    item.flags = uFlags & (platform::kStateBits | MF_POPUP | MF_SEPARATOR);
    item.text = pszText ? pszText : "";
    if (uFlags & MF_POPUP) {
        item.sub = Data(reinterpret_cast<HMENU>(uIdOrSubMenu));
        if (!item.sub)
            return FALSE;
    } else {
        item.id = UINT(uIdOrSubMenu);
    }
    data->items.push_back(item);
    return TRUE;
}

BOOL DestroyMenu(HMENU hMenu)
{
    MenuData* data = Data(hMenu);
    if (!data)
        return FALSE;
    for (platform::MenuItem& item : data->items)
        if (item.sub)
            DestroyMenu(platform::Handle(item.sub));
    platform::LiveMenus().erase(data);
    delete data;
    return TRUE;
}

// Builds a new tree at each call, which the caller destroys.
HMENU LoadMenu(HINSTANCE, int nResourceId)
{
    auto found = platform::Templates().find(nResourceId);
    if (found == platform::Templates().end())
        return nullptr;
    const platform::Template& t = found->second;
    // The open pop-up at each level; level 0 items go to the menu itself.
    std::vector<HMENU> open{CreateMenu()};
    for (int i = 0; i < t.count; ++i) {
        const MENUTEMPLATEITEM& line = t.items[i];
        // Cuts off the pop-ups deeper than this line. After a level 0 pop-up the list holds the
        // menu and that pop-up; a level 1 line keeps both and goes into the pop-up, and the next
        // level 0 line shrinks the list to the menu again. A line may be at most one level below
        // the pop-up before it: a skipped level yields a null parent, and AppendMenu refuses the
        // item.
        open.resize(size_t(line.nLevel) + 1);
        HMENU parent = open[size_t(line.nLevel)];
        if (line.uFlags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            AppendMenu(parent, MF_POPUP, reinterpret_cast<std::uintptr_t>(sub), line.pszText);
            open.push_back(sub);
        } else {
            AppendMenu(parent, line.uFlags, line.uId, line.pszText);
        }
    }
    return open.front();
}

HMENU GetSubMenu(HMENU hMenu, int nPosition)
{
    // A negative position turns into a huge unsigned one and fails the range check, giving null.
    platform::MenuItem* item = platform::FindItem(hMenu, UINT(nPosition), MF_BYPOSITION);
    return item && item->sub ? platform::Handle(item->sub) : nullptr;
}

int GetMenuItemCount(HMENU hMenu)
{
    MenuData* data = Data(hMenu);
    return data ? int(data->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPosition)
{
    platform::MenuItem* item = platform::FindItem(hMenu, UINT(nPosition), MF_BYPOSITION);
    if (!item || item->sub)
        return platform::kNoItem;
    return item->id;
}

UINT GetMenuState(HMENU hMenu, UINT uItem, UINT uFlags)
{
    platform::MenuItem* item = platform::FindItem(hMenu, uItem, uFlags);
    if (!item)
        return platform::kNoItem;
    return item->flags | (item->sub ? MF_POPUP : 0);
}

// uEnable carries both how to find the item and its new state; with neither grey bit set the item
// becomes enabled. Returns the old grey bits, or kNoItem when nothing was found.
UINT EnableMenuItem(HMENU hMenu, UINT uItem, UINT uEnable)
{
    platform::MenuItem* item = platform::FindItem(hMenu, uItem, uEnable);
    if (!item)
        return platform::kNoItem;
    const UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

UINT CheckMenuItem(HMENU hMenu, UINT uItem, UINT uCheck)
{
    platform::MenuItem* item = platform::FindItem(hMenu, uItem, uCheck);
    if (!item)
        return platform::kNoItem;
    const UINT previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return previous;
}

int GetMenuString(HMENU hMenu, UINT uItem, char* pszText, int nMax, UINT uFlags)
{
    platform::MenuItem* item = platform::FindItem(hMenu, uItem, uFlags);
    if (!item || !pszText || nMax <= 0)
        return 0;
    std::snprintf(pszText, size_t(nMax), "%s", item->text.c_str());
    // The length actually copied, without the terminator: 10 characters into a buffer of 5 give 4.
    return int(std::min<size_t>(item->text.size(), size_t(nMax - 1)));
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hOwner, const RECT*)
{
    MenuData* data = Data(hMenu);
    if (!data)
        return FALSE;
    platform::MenuTrackRecord record;
    record.x = x;
    record.y = y;
    record.flags = uFlags;
    platform::SendWindowMessage(hOwner, WM_ENTERMENULOOP, 0, 0);
    const UINT chosen = platform::TheScript().scripted ? platform::TrackScripted(data, hOwner, &record)
                                                       : platform::TrackShown(data, x, y, hOwner, &record);
    platform::SendWindowMessage(hOwner, WM_EXITMENULOOP, 0, 0);
    record.chosen = chosen;
    // The state asked for as the pop-up opened decides, as the user saw it.
    const UINT state = chosen ? GetMenuState(hMenu, chosen, MF_BYCOMMAND) : platform::kNoItem;
    // A scripted choice can name a greyed item, which a user could not pick: it is recorded as
    // chosen but neither posted nor returned.
    const bool bAvailable = chosen && state != platform::kNoItem && !(state & (MF_GRAYED | MF_DISABLED));
    if (bAvailable && !(uFlags & TPM_RETURNCMD))
        record.posted = platform::PostWindowMessage(hOwner, WM_COMMAND, chosen, 0) != FALSE;
    if (platform::TheScript().scripted)
        platform::TheScript().history.push_back(record);
    // With TPM_RETURNCMD the result is the command, or 0 for none; without it TRUE only says that
    // the menu was tracked, even if it was dismissed.
    if (uFlags & TPM_RETURNCMD)
        return bAvailable ? BOOL(chosen) : 0;
    return TRUE;
}
