// The edit options: one process-wide flag word that decides which kinds of
// scene object the mouse can pick and edit, in the main view and on the
// planner's map, kept in the registry between runs.
#pragma once

#include "platform/win/WinTypes.h"

class CGameObject;

// 1 when the mouse may pick and edit the object's kind, else 0.
int IsObjectTypeEditable(CGameObject* pObject);

// Registry section "Edit options", value "Flags"; a first run makes every
// kind editable.
void LoadEditOptions();
void SaveEditOptions();
