// A box that shows what the user cannot type over (a number stepped by its
// arrows, a count or a time shown beside them) is drawn on the window's own
// ground, as a read-only field is on the desktop the program was made for,
// never on a field's white: a white box invites typing, and keys typed into
// one that takes none are lost without a word.
#pragma once

class QWidget;

void ShowReadOnlyGround(QWidget* pBox);
