// The dialogs that keep every key: while the keyboard is anywhere in one of
// them, in a field, a button, a check box, a radio button, a list or a
// slider, no key reaches the main window's commands (Delete would delete the
// object being edited, `b` open the shader dialog, `a` start the
// demonstration), and Escape closes the dialog, never the program. A key held
// down in the main window and let go in one of them is let go. Each dialog
// is opened as the program opens it, over the main window.
#include "OpenedDialogTest.h"

#include "MainWindowKeys.h"

#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "buildings/Building.h"
#include "platform/input/KeyState.h"
#include "platform/win/Window.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace keykeeping {

using namespace dialogopening;

namespace {

// The dialogs, by their openers: every window of those that keep every
// key. The networking dialog has a form for each role of the game; the
// convoy dialog is any of three. In two halves that run side by side.
const std::vector<WindowCase> kAircraftAndRacingDialogs = {
    {"AnalyzeMission"}, {"FlightManager"}, {"CasLaunch"},     {"RaceRoster"},
    {"Networking"},     {"NetworkClient"}, {"NetworkServer"},
};
const std::vector<WindowCase> kSceneDialogs = {
    {"VideoCapture"},    {"StreetProperties"},   {"NewManifest"},     {"ManifestEditor"},
    {"LaunchConvoy"},    {"BuildingProperties"}, {"NewAnimatedMesh"},
};

bool IsField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable());
}
bool IsButton(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
           !qobject_cast<const QRadioButton*>(w);
}
bool IsCheckBox(const QWidget* w) { return qobject_cast<const QCheckBox*>(w); }
bool IsRadio(const QWidget* w) { return qobject_cast<const QRadioButton*>(w); }
bool IsList(const QWidget* w)
{
    return qobject_cast<const QAbstractItemView*>(w) ||
           (qobject_cast<const QComboBox*>(w) && !static_cast<const QComboBox*>(w)->isEditable());
}
bool IsSlider(const QWidget* w) { return qobject_cast<const QAbstractSlider*>(w); }

struct ControlKind {
    const char* name;
    bool (*is)(const QWidget*);
    // Space presses a push button: the dialog's own command, which may close it.
    bool bTakesSpace;
};

const ControlKind kControlKinds[] = {
    {"field", IsField, true},      {"button", IsButton, false}, {"check box", IsCheckBox, true},
    {"radio button", IsRadio, true}, {"list", IsList, true},      {"slider", IsSlider, true},
};

struct TypedKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Letters and digits plain, with Ctrl and with Alt; Delete, Space and the
// function keys.
std::vector<TypedKey> KeysToType(bool bSpace)
{
    std::vector<TypedKey> keys;
    auto addChords = [&keys](int key, char c) {
        keys.push_back({key, Qt::NoModifier, QString(QChar(c))});
        keys.push_back({key, Qt::ControlModifier, QString(QChar(c & 0x1f))});
        keys.push_back({key, Qt::AltModifier, QString(QChar(c))});
    };
    for (char c = 'a'; c <= 'z'; ++c)
        addChords(Qt::Key_A + (c - 'a'), c);
    for (char c = '0'; c <= '9'; ++c)
        addChords(Qt::Key_0 + (c - '0'), c);
    keys.push_back({Qt::Key_Delete, Qt::NoModifier, QString()});
    keys.push_back({Qt::Key_Delete, Qt::ControlModifier, QString()});
    keys.push_back({Qt::Key_QuoteLeft, Qt::NoModifier, "`"});
    if (bSpace)
        keys.push_back({Qt::Key_Space, Qt::NoModifier, " "});
    for (int f = Qt::Key_F1; f <= Qt::Key_F12; ++f)
        keys.push_back({f, Qt::NoModifier, QString()});
    return keys;
}

std::string NameOf(const TypedKey& key)
{
    std::string name = key.modifiers & Qt::ControlModifier ? "Ctrl+" : key.modifiers & Qt::AltModifier ? "Alt+" : "";
    return name + QKeySequence(key.key).toString().toStdString();
}

std::string NameOf(const QWidget* pControl)
{
    return std::string(pControl->metaObject()->className()) + " \"" + pControl->objectName().toStdString() + "\"";
}

// Where the dialog's controls are: the building's properties keep every key
// on their Features page only, shown as a click on its tab shows it.
QWidget* KeepingPartOf(QWidget* pWindow, const std::string& opener)
{
    if (opener != "BuildingProperties")
        return pWindow;
    QWidget* page = platform::WidgetFromHandle(CBuilding::GetFeaturesPageWindow());
    if (auto* tabs = pWindow->findChild<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).remove('&') == "Features")
                tabs->setCurrentIndex(i);
    QApplication::processEvents();
    return page;
}

// Shown, or on a page of tabs that a click on its tab shows.
bool Reachable(const QWidget* pControl)
{
    for (const QWidget* w = pControl; w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    return true;
}

// The controls of the kind that a click or Tab can give the keyboard; the
// edit line of a spin box or a combo box is the box's.
std::vector<QWidget*> ControlsOf(QWidget* pPart, const ControlKind& kind)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : pPart->findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        if (parent && (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)))
            continue;
        if (kind.is(w) && Reachable(w) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus &&
            w->window() == pPart->window())
            controls.push_back(w);
    }
    return controls;
}

} // namespace

class KeyKeepingDialogTest : public OpenedDialogTest<WindowCase> {
protected:
    // The dialog opened; its part that keeps every key, each kind of its
    // controls and the main window's ear on the keys set up.
    void OpenDialog()
    {
        QWidget* pWindow = Open();
        ASSERT_NE(pWindow, nullptr) << "no window opened";
        m_window = pWindow;
        m_pPart = KeepingPartOf(pWindow, GetParam().opener);
        ASSERT_NE(m_pPart, nullptr);
        for (const ControlKind& kind : kControlKinds)
            for (QWidget* control : ControlsOf(m_pPart, kind))
                m_controls.push_back({&kind, control});
        ASSERT_FALSE(m_controls.empty()) << "no control can take the keyboard";
        m_reached = std::make_unique<MainWindowKeys>(m_app->GetHwnd());
    }

    QPointer<QWidget> m_window;
    QWidget* m_pPart = nullptr;
    std::vector<std::pair<const ControlKind*, QPointer<QWidget>>> m_controls;
    std::unique_ptr<MainWindowKeys> m_reached;
};

TEST_P(KeyKeepingDialogTest, noKeyTypedOnAnyOfItsControlsReachesTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    for (const auto& [kind, control] : m_controls) {
        for (const TypedKey& key : KeysToType(kind->bTakesSpace)) {
            if (!control || !GiveKeyboard(control))
                break;
            TypeKey(QApplication::focusWidget(), key.key, key.modifiers, key.text);
            DispatchPosted();
            ASSERT_TRUE(m_window && m_window->isVisible())
                << NameOf(key) << " on the " << kind->name << " " << NameOf(control) << " closed the dialog";
            EXPECT_TRUE(m_reached->Reached().empty())
                << NameOf(key) << " on the " << kind->name << " " << NameOf(control) << " reached the main window";
            m_reached->Clear();
        }
    }
}

TEST_P(KeyKeepingDialogTest, escapeClosesTheDialogAndNeverTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    QWidget* control = m_controls.front().second;
    ASSERT_TRUE(GiveKeyboard(control));
    TypeKey(QApplication::focusWidget(), Qt::Key_Escape);
    DispatchPosted();
    QApplication::processEvents();
    EXPECT_TRUE(!m_window || !m_window->isVisible()) << "Escape on " << NameOf(control) << " left the dialog open";
    EXPECT_TRUE(m_reached->Reached().empty());
}

INSTANTIATE_TEST_SUITE_P(AircraftAndRacingDialogs, KeyKeepingDialogTest, testing::ValuesIn(kAircraftAndRacingDialogs),
                         WindowRowName);
INSTANTIATE_TEST_SUITE_P(SceneDialogs, KeyKeepingDialogTest, testing::ValuesIn(kSceneDialogs), WindowRowName);

struct HeldKeyCase {
    std::string opener;
    const ControlKind* kind;
};

void PrintTo(const HeldKeyCase& row, std::ostream* out) { *out << row.opener << " " << row.kind->name; }

using HeldKeyTest = OpenedDialogTest<HeldKeyCase>;

// W held down to drive, the keyboard taken by a click into the dialog, W let
// go there: the main window lets go of it too.
TEST_P(HeldKeyTest, aKeyHeldInTheMainWindowIsLetGoInTheDialog)
{
    QWidget* pWindow = Open();
    ASSERT_NE(pWindow, nullptr) << "no window opened";
    QWidget* pMain = platform::WidgetFromHandle(m_app->GetHwnd());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, "w");
    QApplication::sendEvent(pMain, &press);
    ASSERT_TRUE(GetKeyState('W') & 0x8000);
    const std::vector<QWidget*> controls = ControlsOf(pWindow, *GetParam().kind);
    ASSERT_FALSE(controls.empty());
    ASSERT_TRUE(GiveKeyboard(controls.front()));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier, "w");
    QApplication::sendEvent(QApplication::focusWidget(), &release);
    EXPECT_FALSE(GetKeyState('W') & 0x8000);
}

std::string HeldKeyRowName(const testing::TestParamInfo<HeldKeyCase>& info)
{
    std::string kind = info.param.kind->name;
    for (char& c : kind)
        if (c == ' ')
            c = '_';
    return info.param.opener + "_" + kind;
}

INSTANTIATE_TEST_SUITE_P(FieldAndButton, HeldKeyTest,
                         testing::Values(HeldKeyCase{"StreetProperties", &kControlKinds[0]},
                                         HeldKeyCase{"StreetProperties", &kControlKinds[1]}),
                         HeldKeyRowName);

// Two of them open at once: each keeps the keys typed into it.
class TwoKeepingDialogsTest : public testsupport::TalvexFixture {};

TEST_F(TwoKeepingDialogsTest, eachKeepsItsKeys)
{
    Make(1, true);
    const DialogCase& street = Opener("StreetProperties");
    street.open(*m_app);
    SendMessage(m_app->GetHwnd(), WM_COMMAND, WPARAM(cmd::kAnalyzeMission), 0);
    DispatchPosted();
    QApplication::processEvents();
    std::vector<QWidget*> buttons;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (const QString title = window->windowTitle();
            window->isVisible() && (title == "Street properties" || title == "Analyze mission"))
            if (const std::vector<QWidget*> controls = ControlsOf(window, kControlKinds[1]); !controls.empty())
                buttons.push_back(controls.front());
    ASSERT_EQ(2u, buttons.size());
    MainWindowKeys reached(m_app->GetHwnd());
    for (QWidget* button : buttons)
        for (const int key : {int(Qt::Key_Delete), int(Qt::Key_B), int(Qt::Key_A)}) {
            ASSERT_TRUE(GiveKeyboard(button));
            TypeKey(button, key);
            DispatchPosted();
            EXPECT_TRUE(reached.Reached().empty()) << NameOf(button->window()) << " " << key;
            reached.Clear();
        }
}

} // namespace keykeeping
