// "Event options": an adaptive event's name, the conditions that trigger it
// and their thresholds, and "Delete event". The wizard cannot be used while
// it is open, so only one is ever open.
#pragma once

#include "platform/win/WinTypes.h"

struct AUTONOMYEVENT;
class CAdaptiveGraph;

void OpenEventOptionsDialog(AUTONOMYEVENT* pEvent, CAdaptiveGraph* pGraph);
// The open dialog, or null. The main message loop asks for it on every message.
HWND GetEventOptionsDialog();
// Closes the dialog as its close box does, reading the name back.
void CloseEventOptionsDialog();
// Closes it without touching its event (the event is about to go).
void DiscardEventOptionsDialog();
