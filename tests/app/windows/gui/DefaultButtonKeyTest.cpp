// Return or Enter in a tool window presses its default button wherever the
// focus is that takes no such key, as in any dialog; other keys, a
// disabled default and a window without one leave it alone.
#include "app/windows/ToolWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Each row of the table at the end fills one of these, and the test body builds a fresh window
// from it, with a list, a Cancel and an OK button. One synthetic key press goes straight to the
// list or to Cancel, and two counters fed by the buttons' clicked signals tell which button it
// pressed.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool defaultEnabled;
    bool hasDefault;
    bool onOtherButton; // typed on "Cancel", which has the focus
    // Counts OK's clicks only; what Cancel should get follows from onOtherButton.
    int pressesWanted;
};

class DefaultButtonKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(DefaultButtonKeyTest, aKeyNoControlTakesPressesTheDefaultButton)
{
    const KeyCase& c = GetParam();
    auto* window = new CToolWindow(nullptr);
    auto* layout = new QVBoxLayout(window);
    auto* list = new QListWidget(window);
    list->addItem("line");
    list->setCurrentRow(0);
    auto* other = new QPushButton("Cancel", window);
    auto* ok = new QPushButton("OK", window);
    ok->setDefault(c.hasDefault);
    ok->setEnabled(c.defaultEnabled);
    layout->addWidget(list);
    layout->addWidget(other);
    layout->addWidget(ok);
    int presses = 0, otherPresses = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++presses; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherPresses; });
    QWidget* typedInto = list;
    if (c.onOtherButton) {
        other->setFocus();
        typedInto = other;
    }
    QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers);
    // sendEvent delivers before it returns, so the counters are final on the next line. A key
    // press the widget ignores is passed on by Qt to its parent, which is how the window gets to
    // see it.
    QCoreApplication::sendEvent(typedInto, &key);
    EXPECT_EQ(c.pressesWanted, presses);
    EXPECT_EQ(c.onOtherButton ? 1 : 0, otherPresses);
    // Takes the layout and the three widgets with it, while the counters their lambdas hold by
    // reference still exist.
    delete window;
}

// The last row wants 0 from OK and, through onOtherButton, 1 from Cancel. Names become part of the
// test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Keys, DefaultButtonKeyTest,
    testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, true, true, false, 1},
                    KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true, true, false, 1},
                    KeyCase{"AltReturnIsTheMainWindows", Qt::Key_Return, Qt::AltModifier, true, true, false, 0},
                    KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, true, true, false, 0},
                    KeyCase{"DisabledDefault", Qt::Key_Return, Qt::NoModifier, false, true, false, 0},
                    KeyCase{"NoDefault", Qt::Key_Return, Qt::NoModifier, true, false, false, 0},
                    KeyCase{"ReturnOnAnotherButtonPressesThatOne", Qt::Key_Return, Qt::NoModifier, true, true, true, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

} // namespace
