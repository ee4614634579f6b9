// The window the small modeless property dialogs (photo-op, RF source,
// roadside bomb, COM jamming) are built in: a tool window over its owner
// that deletes itself when closed, with controls found by their numeric
// names, and opened with its frame in the owner's bottom-right corner.
#pragma once

class QCheckBox;
class QWidget;

namespace propertieswindow {

// Without a widget application (a program run without windows) there is
// nothing to show a dialog in.
bool CanShow();

QWidget* Create(QWidget* pOwner, const char* pszTitle, const char* pszId);

// Sizes the dialog to its contents, at least wide enough for the window
// manager to show its whole title, and puts its frame's bottom-right corner
// on that of the owner's client area; without an owner it stays put. Called
// before the dialog shows, so that the window manager keeps the place.
void PlaceInCorner(QWidget* pDialog, const QWidget* pOwner);

QCheckBox* CheckBox(const char* pszText, const char* pszId, QWidget* pParent);

} // namespace propertieswindow
