// Every dialog of the program with an OK or a default command answers the
// keyboard as its platform's dialogs do: Return or keypad Enter typed into
// any of its controls presses its default button, and where it names none,
// its "OK"; in the windows built as plain windows Escape presses "Cancel".
// A dialog that names no default presses no button for Return typed there,
// and in every window the program opens, with or without a default, Return
// on a focused push button presses that one.
// Each window is opened as the program opens it, over the main window, so
// that keys pass the main window's own handling of its tool windows' keys.
#include "OpenedDialogTest.h"

#include "app/script/EventTimeDialog.h"
#include "app/script/ScriptWindow.h"
#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "app/shell/gui/BoxVehicle.h"
#include "app/shell/gui/DialogOpeners.h"
#include "platform/win/Window.h"
#include "scene/animated/AnimatedMeshFolder.h"
#include "scene/animated/GenericAnimatedMesh.h"
#include "scene/animateddialogs/AnimatedMeshPropertiesDialog.h"
#include "scene/animateddialogs/AnimatedMeshSelectionDialog.h"
#include "scene/animateddialogs/NewAnimatedMeshDialog.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"
#include "vehicles/DrivingDynamicsDialog.h"
#include "vehicles/Vehicle.h"
#include "support/DialogFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dialogkeys {

using dialogopening::DialogCase;
using dialogopening::DialogsOfCommands;
using dialogopening::DialogsOfDialogs;
using dialogopening::DialogsOfSceneObjects;
using dialogopening::InRacingGame;
using dialogopening::OpenedDialogTest;
using dialogopening::TypeKey;
using dialogopening::WindowCase;
using dialogopening::WindowRowName;
using dialogopening::WindowsOf;

namespace {

struct KeysCase {
    // As in the table of openers.
    const char* opener;
    const char* defaultButton;
    // Null for a window without one.
    const char* cancelButton;
};

void PrintTo(const KeysCase& row, std::ostream* out) { *out << row.opener; }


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
    explicit PressCount(QAbstractButton* pButton)
    {
        QObject::disconnect(pButton, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(pButton, &QAbstractButton::clicked, [this] { ++m_presses; });
    }
    int Presses() const { return m_presses; }

private:
    int m_presses = 0;
};

// The presses of each of a window's buttons, in their order.
class PressCounts {
public:
    template <class Button>
    explicit PressCounts(const std::vector<Button*>& buttons)
    {
        for (Button* button : buttons)
            m_counts.push_back(std::make_unique<PressCount>(button));
    }
    std::vector<int> operator()() const
    {
        std::vector<int> presses;
        for (const auto& count : m_counts)
            presses.push_back(count->Presses());
        return presses;
    }

private:
    std::vector<std::unique_ptr<PressCount>> m_counts;
};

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

using DialogKeysTest = OpenedDialogTest<KeysCase>;

// Return and keypad Enter typed where a user types press the default
// button; Escape presses "Cancel" where the row names it.
void CheckKeys(QWidget* pWindow, const KeysCase& row)
{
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

TEST_P(DialogKeysTest, returnAndEnterPressTheDefaultButtonAndEscapeCancel)
{
    const KeysCase& row = GetParam();
    CheckOpenedWindow([&](QWidget* pWindow) { CheckKeys(pWindow, row); });
}

std::string RowName(const testing::TestParamInfo<KeysCase>& info) { return info.param.opener; }

// Every dialog with an OK or a default command. The Qt dialogs close on
// Escape by themselves, without a button: no "Cancel" for them here.
INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogKeysTest,
                         testing::Values(KeysCase{"FlightManager", "Launch Flight", nullptr},
                                         KeysCase{"ConfigureControls", "OK", "Cancel"},
                                         KeysCase{"Networking", "OK", "Cancel"},
                                         KeysCase{"NetworkClient", "OK", "Cancel"},
                                         KeysCase{"NetworkServer", "OK", "Cancel"},
                                         KeysCase{"RaceRoster", "Start race", "Cancel"},
                                         KeysCase{"NewManifest", "OK", "Cancel"},
                                         KeysCase{"ManifestEditor", "OK", "Cancel"},
                                         KeysCase{"NewAnimatedMesh", "OK", "Cancel"},
                                         KeysCase{"ProfileCurve", "OK", "Cancel"},
                                         KeysCase{"AutonomyWizard", "OK", "Cancel"},
                                         KeysCase{"DrivingDynamics", "OK", "Cancel"},
                                         KeysCase{"AnalyzeMission", "Start analysis", nullptr},
                                         KeysCase{"CasLaunch", "Launch mission", nullptr},
                                         KeysCase{"ThreatCloud", "OK", nullptr},
                                         KeysCase{"EventTime", "OK", nullptr},
                                         KeysCase{"SelectDevice", "OK", nullptr}),
                         RowName);

struct NoDefaultCase {
    // As in the table of openers.
    const char* opener;
    // Whether Return where a user types ends the dialog (its own command
    // for Return), or does nothing (it names no default).
    bool bReturnCloses;
};

void PrintTo(const NoDefaultCase& row, std::ostream* out) { *out << row.opener; }

using NoDefaultKeysTest = OpenedDialogTest<NoDefaultCase>;

// A dialog that names no default button: Return on a focused push button
// presses that button and no other, and the dialog stays; Return where a
// user types presses no button at all, and does only what the dialog itself
// does with it.
TEST_P(NoDefaultKeysTest, returnPressesOnlyTheFocusedButton)
{
    QWidget* pWindow = Open();
    ASSERT_NE(pWindow, nullptr) << "no window opened";
    std::vector<QPushButton*> buttons;
    for (QPushButton* button : pWindow->findChildren<QPushButton*>())
        if (button->window() == pWindow && button->isVisibleTo(pWindow) && button->isEnabled())
            buttons.push_back(button);
    ASSERT_FALSE(buttons.empty());
    const PressCounts presses(buttons);

    std::vector<int> expected(buttons.size(), 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setFocus();
        TypeKey(buttons[i], Qt::Key_Return);
        TypeKey(buttons[i], Qt::Key_Enter, Qt::KeypadModifier);
        expected[i] += 2;
        EXPECT_EQ(expected, presses()) << "Return on \"" << buttons[i]->text().toStdString() << "\"";
        ASSERT_TRUE(pWindow->isVisible()) << buttons[i]->text().toStdString();
    }

    QWidget* pControl = TypingControlOf(pWindow);
    pControl->setFocus();
    TypeKey(pControl, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(expected, presses()) << "Return in " << pControl->metaObject()->className();
    EXPECT_EQ(!GetParam().bReturnCloses, m_pWindow && m_pWindow->isVisible());
}

std::string NoDefaultRowName(const testing::TestParamInfo<NoDefaultCase>& info) { return info.param.opener; }

INSTANTIATE_TEST_SUITE_P(DialogsWithoutADefault, NoDefaultKeysTest,
                         testing::Values(NoDefaultCase{"LightingManager", false},
                                         NoDefaultCase{"FlightResults", false},
                                         NoDefaultCase{"ParticleEditor", true}),
                         NoDefaultRowName);

using FocusedButtonKeysTest = OpenedDialogTest<WindowCase>;

// Return and keypad Enter on each push button the user can put the focus
// on press that button and no other, as Space does.
void CheckFocusedButtons(QWidget* pWindow)
{
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : pWindow->findChildren<QAbstractButton*>()) {
        const bool bPush = qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button);
        if (bPush && button->window() == pWindow && button->isVisibleTo(pWindow) && button->isEnabled() &&
            (button->focusPolicy() & Qt::TabFocus))
            buttons.push_back(button);
    }
    const PressCounts presses(buttons);
    std::vector<int> expected(buttons.size(), 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const std::string text = buttons[i]->text().isEmpty() ? buttons[i]->objectName().toStdString()
                                                               : buttons[i]->text().toStdString();
        buttons[i]->setFocus();
        TypeKey(buttons[i], Qt::Key_Return);
        ++expected[i];
        EXPECT_EQ(expected, presses()) << "Return on \"" << text << "\"";
        TypeKey(buttons[i], Qt::Key_Enter, Qt::KeypadModifier);
        ++expected[i];
        EXPECT_EQ(expected, presses()) << "keypad Enter on \"" << text << "\"";
        ASSERT_TRUE(pWindow->isVisible()) << text;
    }
}

TEST_P(FocusedButtonKeysTest, returnAndEnterPressTheFocusedPushButton) { CheckOpenedWindow(CheckFocusedButtons); }

INSTANTIATE_TEST_SUITE_P(WindowsOfCommands, FocusedButtonKeysTest,
                         testing::ValuesIn(WindowsOf({&DialogsOfCommands()})), WindowRowName);
INSTANTIATE_TEST_SUITE_P(WindowsOfObjectsAndDialogs, FocusedButtonKeysTest,
                         testing::ValuesIn(WindowsOf({&DialogsOfSceneObjects(), &DialogsOfDialogs()})),
                         WindowRowName);

} // namespace dialogkeys
