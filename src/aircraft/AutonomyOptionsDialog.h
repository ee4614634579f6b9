// The option dialogs of the autonomy wizard's task pages: a task's options,
// its decision timeout and "Apply to all", which gives every task this
// dialog's timeout. The wizard cannot be used while one is open.
#pragma once

class QWidget;

// Opens the task's dialog under its "Options..." button; tasks count from 1.
void OpenAutonomyOptionsDialog(int nTask, QWidget* pOptionsButton);
// The open option dialog, or null.
QWidget* GetAutonomyOptionsDialog();
void CloseAutonomyOptionsDialog();

// A trackbar position (0 to 999) as a value between the bounds, and back.
float TrackbarValue(int nPosition, float fMin, float fMax);
int TrackbarPosition(float fValue, float fMin, float fMax);
