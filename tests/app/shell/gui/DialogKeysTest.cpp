// The program's tool windows that are dialogs in all but their Qt class
// answer the keyboard as dialogs do: Return or keypad Enter typed into any
// of their controls presses the default button, Escape presses "Cancel".
// Each window is opened as the program opens it, over the main window, so
// that keys pass the main window's own handling of its tool windows' keys.
#include "TalvexFixture.h"

#include "app/shell/gui/DialogOpeners.h"
#include "platform/win/Window.h"
#include "support/DialogFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dialogkeys {

using dialogopening::DialogCase;
using dialogopening::DialogsOfCommands;
using dialogopening::DialogsOfSceneObjects;

namespace {

struct KeysCase {
    // As in the table of openers.
    const char* opener;
    const char* defaultButton;
    // Null for a window without one.
    const char* cancelButton;
};

void PrintTo(const KeysCase& row, std::ostream* out) { *out << row.opener; }

const DialogCase& Opener(const std::string& name)
{
    for (const auto* table : {&DialogsOfCommands(), &DialogsOfSceneObjects()})
        for (const DialogCase& dialog : *table)
            if (name == dialog.name)
                return dialog;
    throw std::invalid_argument("no opener " + name);
}

QPushButton* ButtonOf(QWidget* pWindow, const char* text)
{
    for (QPushButton* button : pWindow->findChildren<QPushButton*>())
        if (button->text().remove('&') == text && button->window() == pWindow)
            return button;
    return nullptr;
}

// The button's own work (a launch, a race, a server) is no part of these
// tests: only its presses are counted.
class PressCount {
public:
    explicit PressCount(QPushButton* pButton)
    {
        QObject::disconnect(pButton, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(pButton, &QAbstractButton::clicked, [this] { ++m_presses; });
    }
    int Presses() const { return m_presses; }

private:
    int m_presses = 0;
};

// Pressed and let go, as the keyboard delivers it: to the control, and up to
// its window when the control leaves it.
void TypeKey(QWidget* pControl, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(pControl, &event);
    }
}

// A control that leaves Return to its window (an edit line, a spin box, a
// check box), where a user types; the window itself when it has none.
QWidget* TypingControlOf(QWidget* pWindow)
{
    for (QWidget* control : pWindow->findChildren<QWidget*>()) {
        const bool bTyping = control->inherits("QLineEdit") || control->inherits("QAbstractSpinBox") ||
                             control->inherits("QCheckBox") || control->inherits("QRadioButton");
        if (bTyping && control->window() == pWindow && control->isVisibleTo(pWindow) && control->isEnabled())
            return control;
    }
    return pWindow;
}

} // namespace

class DialogKeysTest : public testsupport::TalvexFixture, public testing::WithParamInterface<KeysCase> {
protected:
    void TearDown() override
    {
        // A window without an owner outlives the main window otherwise.
        if (m_pWindow)
            m_pWindow->close();
        if (const DialogCase& dialog = Opener(GetParam().opener); dialog.close)
            dialog.close();
        TalvexFixture::TearDown();
    }

    QWidget* Open()
    {
        const DialogCase& dialog = Opener(GetParam().opener);
        Make(dialog.mode);
        QWidget* pMain = platform::WidgetFromHandle(m_app->GetHwnd());
        const std::vector<QWidget*> before = testsupport::ShownFramedWindows();
        dialog.open(*m_app);
        DispatchPosted();
        QApplication::processEvents();
        for (QWidget* window : testsupport::ShownFramedWindows())
            if (window != pMain && std::find(before.begin(), before.end(), window) == before.end())
                return m_pWindow = window;
        return nullptr;
    }

private:
    QPointer<QWidget> m_pWindow;
};

TEST_P(DialogKeysTest, returnAndEnterPressTheDefaultButtonAndEscapeCancel)
{
    const KeysCase& row = GetParam();
    QWidget* pWindow = Open();
    ASSERT_NE(pWindow, nullptr) << "no window opened";
    QPushButton* pDefault = ButtonOf(pWindow, row.defaultButton);
    ASSERT_NE(pDefault, nullptr) << row.defaultButton;
    QPushButton* pCancel = row.cancelButton ? ButtonOf(pWindow, row.cancelButton) : nullptr;
    ASSERT_TRUE(pCancel || !row.cancelButton) << row.cancelButton;
    const PressCount defaults(pDefault);

    // As when the user has chosen what the button needs (a race's vehicle).
    pDefault->setEnabled(true);
    QWidget* pControl = TypingControlOf(pWindow);
    pControl->setFocus();
    TypeKey(pControl, Qt::Key_Return);
    EXPECT_EQ(defaults.Presses(), 1) << "Return in " << pControl->metaObject()->className();
    TypeKey(pControl, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(defaults.Presses(), 2) << "keypad Enter";
    if (!pCancel)
        return;
    const PressCount cancels(pCancel);
    TypeKey(pControl, Qt::Key_Escape);
    EXPECT_EQ(cancels.Presses(), 1) << "Escape";
    EXPECT_EQ(defaults.Presses(), 2);
}

std::string RowName(const testing::TestParamInfo<KeysCase>& info) { return info.param.opener; }

// Every window the program builds as a plain window that has a default button.
INSTANTIATE_TEST_SUITE_P(PlainWindows, DialogKeysTest,
                         testing::Values(KeysCase{"FlightManager", "Launch Flight", nullptr},
                                         KeysCase{"ConfigureControls", "OK", "Cancel"},
                                         KeysCase{"Networking", "OK", "Cancel"},
                                         KeysCase{"RaceRoster", "Start race", "Cancel"},
                                         KeysCase{"NewManifest", "OK", "Cancel"},
                                         KeysCase{"ManifestEditor", "OK", "Cancel"}),
                         RowName);

} // namespace dialogkeys
