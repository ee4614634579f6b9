// A key typed into a field stays in its window: in every window the program
// opens, every field and spin box a user can click into takes the plain
// letters that are the main window's commands (B the shader dialog, C the
// routing window, A the computer driver...) as typing, or leaves them
// unused, and none of them reaches the main window. With Ctrl held, a
// field of a tool window of the main window still gives the main window its
// command.
// The windows are the table of openers; the fields of each are found in it,
// on every page of its tabs.
#include "OpenedDialogTest.h"

#include "MainWindowKeys.h"

#include "app/shell/CommandIds.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace fieldkeys {

// The openers, their fixture and the way keys are typed.
using namespace dialogopening;

namespace {

// The keys the main window takes without Ctrl or Alt, as a user types them:
// its letters, the grave accent that opens the console, and function keys.
struct PlainKey {
    int key;
    const char* text;
};

const PlainKey kPlainCommandKeys[] = {
    {Qt::Key_A, "a"}, {Qt::Key_B, "b"}, {Qt::Key_C, "c"}, {Qt::Key_D, "d"}, {Qt::Key_E, "e"},
    {Qt::Key_F, "f"}, {Qt::Key_G, "g"}, {Qt::Key_H, "h"}, {Qt::Key_I, "i"}, {Qt::Key_J, "j"},
    {Qt::Key_K, "k"}, {Qt::Key_L, "l"}, {Qt::Key_M, "m"}, {Qt::Key_N, "n"}, {Qt::Key_O, "o"},
    {Qt::Key_P, "p"}, {Qt::Key_Q, "q"}, {Qt::Key_R, "r"}, {Qt::Key_S, "s"}, {Qt::Key_T, "t"},
    {Qt::Key_U, "u"}, {Qt::Key_V, "v"}, {Qt::Key_W, "w"}, {Qt::Key_Z, "z"}, {Qt::Key_QuoteLeft, "`"},
    {Qt::Key_F1, ""}, {Qt::Key_F2, ""},
};

// The control that stands for a field: the spin box or the combo box round
// an edit line, or the field itself.
QWidget* FieldOf(QWidget* pWidget)
{
    QWidget* parent = pWidget->parentWidget();
    if (parent && (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)))
        return parent;
    return pWidget;
}

bool IsField(const QWidget* pWidget)
{
    return qobject_cast<const QLineEdit*>(pWidget) || qobject_cast<const QAbstractSpinBox*>(pWidget) ||
           qobject_cast<const QTextEdit*>(pWidget) || qobject_cast<const QPlainTextEdit*>(pWidget);
}

// Every field of the window a click can put the keyboard in.
std::vector<QWidget*> FieldsOf(QWidget* pWindow)
{
    std::vector<QWidget*> fields;
    for (QWidget* widget : pWindow->findChildren<QWidget*>()) {
        QWidget* field = FieldOf(widget);
        if (!IsField(widget) || field != widget || widget->window() != pWindow || !widget->isEnabled())
            continue;
        if ((widget->focusPolicy() & Qt::ClickFocus) && !widget->isHidden())
            fields.push_back(widget);
    }
    return fields;
}


// What a command posts runs before the next key.
void RunPosted()
{
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT)
            DispatchMessage(&msg);
}

std::string NameOf(const QWidget* pField)
{
    return std::string(pField->metaObject()->className()) + " \"" + pField->objectName().toStdString() + "\"";
}

} // namespace

// Every plain command key typed into each field in turn: the window stays
// open and the main window hears none of them.
void CheckFields(QWidget* pWindow, HWND hMain)
{
    const QPointer<QWidget> window(pWindow);
    MainWindowKeys reached(hMain);
    for (QWidget* field : FieldsOf(pWindow)) {
        if (!GiveKeyboard(field))
            continue;
        for (const PlainKey& key : kPlainCommandKeys) {
            TypeKey(QApplication::focusWidget(), key.key, Qt::NoModifier, QString::fromLatin1(key.text));
            RunPosted();
            ASSERT_TRUE(window && window->isVisible()) << key.text << " typed into " << NameOf(field);
        }
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == field || field->isAncestorOf(focus))) << NameOf(field) << " lost the keyboard";
        EXPECT_TRUE(reached.Reached().empty())
            << reached.Reached().size() << " keys typed into " << NameOf(field) << " reached the main window";
        reached.Clear();
    }
}

using FieldKeysTest = OpenedDialogTest<WindowCase>;

TEST_P(FieldKeysTest, plainCommandKeysTypedIntoAFieldStayInItsWindow)
{
    CheckOpenedWindow([this](QWidget* pWindow) { CheckFields(pWindow, m_app->GetHwnd()); });
}

INSTANTIATE_TEST_SUITE_P(WindowsOfCommands, FieldKeysTest, testing::ValuesIn(WindowsOf({&DialogsOfCommands()})),
                         WindowRowName);
INSTANTIATE_TEST_SUITE_P(WindowsOfObjectsAndDialogs, FieldKeysTest,
                         testing::ValuesIn(WindowsOf({&DialogsOfSceneObjects(), &DialogsOfDialogs()})),
                         WindowRowName);

struct ChordCase {
    // As in the table of openers: a tool window of the main window.
    std::string opener;
    // The field's name in its window.
    const char* field;
    int key;
    Qt::KeyboardModifier modifier;
    // The main window's command the chord stands for, ticked once it ran.
    int command;
};

void PrintTo(const ChordCase& row, std::ostream* out) { *out << row.opener << " " << row.field; }

class FieldChordTest : public OpenedDialogTest<ChordCase> {
protected:
    // The row's window opened, and its field found.
    void OpenField()
    {
        QWidget* pWindow = Open();
        ASSERT_NE(pWindow, nullptr) << "no window opened";
        m_pField = pWindow->findChild<QWidget*>(GetParam().field);
        ASSERT_NE(m_pField, nullptr) << GetParam().field;
    }

    QWidget* m_pField = nullptr;
};

TEST_P(FieldChordTest, aChordWithCtrlOrAltTypedIntoAFieldRunsTheMainWindowsCommand)
{
    const ChordCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenField());
    QWidget* field = m_pField;
    ASSERT_TRUE(GiveKeyboard(field));
    ASSERT_FALSE(m_app->GetCommandState(row.command) & CTalvex::kCommandTicked);
    TypeKey(QApplication::focusWidget(), row.key, row.modifier);
    DispatchPosted();
    EXPECT_TRUE(m_app->GetCommandState(row.command) & CTalvex::kCommandTicked);
    // Again, which leaves the setting as the next test expects it.
    TypeKey(QApplication::focusWidget(), row.key, row.modifier);
    DispatchPosted();
    EXPECT_FALSE(m_app->GetCommandState(row.command) & CTalvex::kCommandTicked);
}

std::string ChordRowName(const testing::TestParamInfo<ChordCase>& info)
{
    return info.param.opener + "_" + (info.param.modifier == Qt::AltModifier ? "Alt" : "Ctrl");
}

INSTANTIATE_TEST_SUITE_P(ToolWindowsOfTheMainWindow, FieldChordTest,
                         testing::Values(ChordCase{"UavWaypointProperties", "1073", Qt::Key_F, Qt::ControlModifier,
                                                   cmd::kShowFrameRate},
                                         ChordCase{"Console", "CommandLine", Qt::Key_W, Qt::AltModifier,
                                                   cmd::kShowWireframe},
                                         ChordCase{"UavWaypointProperties", "1073", Qt::Key_W, Qt::AltModifier,
                                                   cmd::kShowWireframe}),
                         ChordRowName);

// The keys with which a field edits its text, as the platform binds them:
// Ctrl+A selects all, Ctrl+C copies, and so on.
bool IsEditingKey(const QKeyEvent& event)
{
    static const QKeySequence::StandardKey kEditing[] = {
        QKeySequence::SelectAll,        QKeySequence::Copy,           QKeySequence::Cut,
        QKeySequence::Paste,            QKeySequence::Undo,           QKeySequence::Redo,
        QKeySequence::Delete,           QKeySequence::Backspace,      QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteCompleteLine,
        QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine, QKeySequence::MoveToNextChar,
        QKeySequence::MoveToPreviousChar, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock, QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
    };
    for (const QKeySequence::StandardKey key : kEditing)
        if (event.matches(key))
            return true;
    return false;
}

struct ChordKey {
    int key;
    char character;
};

// Every letter and digit: the main window's chords are among them.
std::vector<ChordKey> LettersAndDigits()
{
    std::vector<ChordKey> keys;
    for (char c = 'a'; c <= 'z'; ++c)
        keys.push_back({Qt::Key_A + (c - 'a'), c});
    for (char c = '0'; c <= '9'; ++c)
        keys.push_back({Qt::Key_0 + (c - '0'), c});
    return keys;
}

// Every letter and digit with Alt, and with Ctrl, typed into the field: the
// main window hears it and the field's text stays as it was, unless the
// field edits its text with it.
TEST_P(FieldChordTest, everyChordReachesTheMainWindowAndTypesNothing)
{
    const ChordCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenField());
    QWidget* field = m_pField;
    MainWindowKeys reached(m_app->GetHwnd());
    for (const ChordKey& chord : LettersAndDigits()) {
        ASSERT_TRUE(GiveKeyboard(field));
        const QString text = row.modifier == Qt::AltModifier ? QString(QChar(chord.character))
                                                               : QString(QChar(chord.character & 0x1f));
        const QKeyEvent probe(QEvent::KeyPress, chord.key, row.modifier, text);
        if (IsEditingKey(probe))
            continue;
        auto* edit = qobject_cast<QLineEdit*>(field) ? qobject_cast<QLineEdit*>(field) : field->findChild<QLineEdit*>();
        const QString before = edit ? edit->text() : QString();
        TypeKey(QApplication::focusWidget(), chord.key, row.modifier, text);
        RunPosted();
        const std::string name = (row.modifier == Qt::AltModifier ? "Alt+" : "Ctrl+") + std::string(1, chord.character);
        EXPECT_EQ(reached.Reached(), std::vector<WPARAM>{WPARAM(std::toupper(chord.character))}) << name;
        if (edit) {
            EXPECT_EQ(before.toStdString(), edit->text().toStdString()) << name << " typed into the field";
        }
        reached.Clear();
    }
}

} // namespace fieldkeys
