// The autonomy profile wizard: a modeless window with a picture banner, a
// step list, one page per step (welcome, the five tasks, the summary, and
// the adaptive page in place of an adaptive task's page) and Back, Next, OK
// and Cancel. Nothing in the program opens it yet: it is for experimenters
// who set up a profile, and the profile is not read by anything else.
#pragma once

#include "platform/win/WinTypes.h"

// Opens the wizard at its first step with a fresh profile; does nothing
// when it is already open.
void CreateAutonomyWizard(HWND hParent);
// Brings the pages, the buttons and the step list into line with the step.
void UpdateAutonomyWizard();
// The open wizard, or null.
HWND GetAutonomyWizard();
// The option and event dialogs keep the wizard disabled while they are open.
void EnableAutonomyWizard(bool bEnable);
