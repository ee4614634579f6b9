// A list whose lines are chosen by a double click is chosen from the
// keyboard too: Return or Enter on its current line does what a double
// click on that line does.
#pragma once

class QListWidget;

void ChooseOnEnter(QListWidget* pList);
