// A left click on a widget as the user's hand gives it, for gui tests that
// judge where the keyboard goes: the press goes to the deepest widget under
// the point, which first takes the keyboard as a real click gives it (the
// first of it and its parents, up to its window, whose focus policy takes a
// click, and not at all when none does); then the release. Qt gives the
// keyboard so only for events the window system delivered, which a test
// cannot make.
#pragma once

#include <QPoint>

class QWidget;

namespace testsupport {

// At a point of the widget; its middle when none is given.
void ClickAsUser(QWidget* pWidget, QPoint at);
void ClickAsUser(QWidget* pWidget);

} // namespace testsupport
