// The edit options: one process-wide flag word that decides which kinds of
// scene object the mouse can pick and edit, in the main view and on the
// planner's map, and whether the camera follows an object dragged on the
// map; kept in the registry between runs and edited in the modeless "Edit
// options" dialog.
#pragma once

#include "platform/win/WinTypes.h"

class CGameObject;

// Bit 10 is no kind: the camera follows an object dragged on the map.
constexpr DWORD kEditFollowDragged = 0x400;
// Every kind's bit; the buttons "All" and "None" set and clear these only.
constexpr DWORD kEditAllTypes = 0x3FBFF;

// 1 when the mouse may pick and edit the object's kind, else 0.
int IsObjectTypeEditable(CGameObject* pObject);

DWORD GetEditOptions();
// The dialog's boxes follow when it is open.
void SetEditOptions(DWORD dwFlags);
bool GetFollowDraggedObjects();
void SetFollowDraggedObjects(bool bFollow);

// Opens dialog 439 with that parent unless it is open.
void ShowEditOptionsDialog(HWND hParent);

// Registry section "Edit options", value "Flags"; a first run makes every
// kind editable.
void LoadEditOptions();
void SaveEditOptions();
