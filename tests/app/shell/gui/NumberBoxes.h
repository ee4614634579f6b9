// The controls of a window that show a number, as a user sees them: spin
// boxes, with their text or arrows only, and text boxes that hold a number or
// are only shown. Some take typing (a field: its text is neither read-only
// nor hidden, and a click gives it the keyboard), the others do not.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace numberboxes {

// Its own ones (not those of a window it opened), on every page, enabled or
// not.
std::vector<QWidget*> NumberBoxesOf(QWidget* pWindow);
bool TakesTyping(const QWidget* pBox);

// Where a click on the box lands: on its text, or for arrows alone on the
// strip beside them, never on an arrow.
void ClickOnText(QWidget* pBox);

// Everything the window's controls hold that a user could change (texts,
// choices, checks, positions, current rows), one line each.
std::vector<std::string> ControlStates(QWidget* pWindow);

std::string NameOf(const QWidget* pBox);

} // namespace numberboxes
