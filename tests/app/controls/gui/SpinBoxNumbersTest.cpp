// What a user may type into the program's spin boxes: a decimal number, as
// every number of the program is spelt, whole, held to the box's range. A
// decimal comma, hexadecimal and other texts are no number, also when the
// desktop speaks a language that writes numbers so. Every key shows as
// typed; the text is read when the box is left or Enter is pressed.
#include "app/controls/AcceleratedSpinBox.h"
#include "app/controls/NumberSpinBox.h"
#include "platform/win/Application.h"
#include "platform/win/MessageBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QValidator>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the box says of a text typed into it, as its edit asks it.
QValidator::State Validate(const QSpinBox& box, QString text)
{
    const QLineEdit* edit = box.findChild<QLineEdit*>();
    int pos = int(text.size());
    return edit && edit->validator() ? edit->validator()->validate(text, pos) : QValidator::Invalid;
}

TEST(SpinBoxNumbersTest, aTypedCountIsTakenOnlyAsAWholeDecimalNumberInRange)
{
    // Qt's own box takes a count as digits alone; the program's takes any
    // decimal number that is whole ("1e3" is 1000), and lets the user type
    // on, to be told on leaving, where Qt's refuses the key.
    const struct {
        const char* text;
        QValidator::State qtState;
        QValidator::State state;
    } cases[] = {
        {"42", QValidator::Acceptable, QValidator::Acceptable},
        {"+42", QValidator::Acceptable, QValidator::Acceptable},
        {"1.5", QValidator::Invalid, QValidator::Intermediate},
        {"1.000", QValidator::Invalid, QValidator::Intermediate},
        {"1 000", QValidator::Invalid, QValidator::Intermediate},
        {"12abc", QValidator::Invalid, QValidator::Intermediate},
        {"0x10", QValidator::Invalid, QValidator::Intermediate},
        {"nan", QValidator::Invalid, QValidator::Intermediate},
        {"2.5", QValidator::Invalid, QValidator::Intermediate},
        {"1e3", QValidator::Invalid, QValidator::Acceptable},
    };
    // As a desktop in German would start the program.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    platform::KeepNumbersInCLocale();
    QSpinBox plain;
    CAcceleratedSpinBox accelerated({1, 10}, nullptr);
    for (QSpinBox* box : {&plain, static_cast<QSpinBox*>(&accelerated)}) {
        box->setRange(0, 5000);
        for (const auto& c : cases) {
            const QString text = QString::fromLatin1(c.text);
            EXPECT_EQ(box == &plain ? c.qtState : c.state, Validate(*box, text)) << c.text;
        }
    }
    // Past the range a count is not taken as typed.
    plain.setValue(7);
    EXPECT_NE(QValidator::Acceptable, Validate(plain, QStringLiteral("9000")));
}

void Press(QWidget& box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        QCoreApplication::sendEvent(&box, &event);
    }
}

// What the box shows once the text is typed over its value key by key.
QString Typed(QSpinBox& box, const QString& text)
{
    Press(box, Qt::Key_A, Qt::ControlModifier);
    Press(box, Qt::Key_Backspace);
    for (const QChar c : text)
        Press(box, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    return box.findChild<QLineEdit*>()->text();
}

// The boxes said since the last call; answered, never shown.
std::vector<std::string> Said()
{
    platform::MessageBoxService::SetScripted(true);
    std::vector<std::string> texts;
    for (const platform::MessageBoxRecord& box : platform::MessageBoxService::History())
        texts.push_back(box.text);
    platform::MessageBoxService::ClearHistory();
    return texts;
}

// Qt's own reading drops the group separator (in the C locale a comma), so
// "1,5" would be 15, and its box drops the keys it cannot read. The
// program's box shows every key; on Enter it takes a text whose whole is a
// whole decimal number, holds one beyond its range, and otherwise keeps what
// it held; a hold or a refusal is said, naming the text.
TEST(SpinBoxNumbersTest, aNumberSpinBoxTakesOnlyAWholeDecimalNumberAndSaysWhatItDidNot)
{
    constexpr int kHeld = 7;
    const struct {
        const char* text;
        int value;
        const char* said;
    } cases[] = {
        {"1,5", kHeld, "\"1,5\" is not a number; 7 is kept."},
        {"1,000", kHeld, "\"1,000\" is not a number; 7 is kept."},
        {"12abc", kHeld, "\"12abc\" is not a number; 7 is kept."},
        {"0x10", kHeld, "\"0x10\" is not a number; 7 is kept."},
        {"1.5", kHeld, "\"1.5\" is not a whole number; 7 is kept."},
        {"2.0", kHeld, "\"2.0\" is not a whole number; 7 is kept."},
        {"1e-1", kHeld, "\"1e-1\" is not a whole number; 7 is kept."},
        {"", kHeld, "\"\" is not a number; 7 is kept."},
        {"+", kHeld, "\"+\" is not a number; 7 is kept."},
        {"1e3", 1000, nullptr},
        {"+5", 5, nullptr},
        {" 5", 5, nullptr},
        {"1000", 1000, nullptr},
        {"-3", 0, "\"-3\" is less than 0; 0 is taken."},
        {"9000", 5000, "\"9000\" is more than 5000; 5000 is taken."},
        {"1e9", 5000, "\"1e9\" is more than 5000; 5000 is taken."},
    };
    platform::KeepNumbersInCLocale();
    CNumberSpinBox plain(nullptr);
    CAcceleratedSpinBox accelerated({1, 10}, nullptr);
    for (QSpinBox* box : {static_cast<QSpinBox*>(&plain), static_cast<QSpinBox*>(&accelerated)}) {
        box->setRange(0, 5000);
        for (const auto& c : cases) {
            const QString text = QString::fromLatin1(c.text);
            box->setValue(kHeld);
            Said();
            EXPECT_EQ(text, Typed(*box, text)) << c.text;
            Press(*box, Qt::Key_Return);
            EXPECT_EQ(c.value, box->value()) << c.text;
            // What the box then shows is what it holds.
            EXPECT_EQ(QString::number(box->value()), box->findChild<QLineEdit*>()->text()) << c.text;
            const std::vector<std::string> said = Said();
            if (c.said) {
                ASSERT_EQ(1u, said.size()) << c.text;
                EXPECT_NE(std::string::npos, said.front().find(c.said)) << said.front();
            } else {
                EXPECT_TRUE(said.empty()) << c.text << ": " << (said.empty() ? "" : said.front());
            }
        }
    }
}

// Out of range, a number shows as typed (more digits may bring it in) and
// is held on leaving to the end it passed, whatever the range.
TEST(SpinBoxNumbersTest, aNumberOutOfRangeShowsAsTypedAndIsHeldToTheEndItPassed)
{
    const struct {
        int lowest, highest;
        const char* text;
        int value;
    } cases[] = {
        {10, 99, "1", 10},     {10, 99, "100", 99},   {10, 99, "-1", 10},
        {-99, -10, "-1", -10}, {-99, -10, "-100", -99}, {-99, -10, "5", -10},
        {5, 5, "-3", 5},       {5, 5, "7", 5},        {0, 100, "99999999999999999999", 100},
    };
    platform::KeepNumbersInCLocale();
    Said();
    CNumberSpinBox box(nullptr);
    for (const auto& c : cases) {
        box.setRange(c.lowest, c.highest);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(text, Typed(box, text)) << c.text << " in " << c.lowest << ".." << c.highest;
        Press(box, Qt::Key_Return);
        EXPECT_EQ(c.value, box.value()) << c.text << " in " << c.lowest << ".." << c.highest;
        EXPECT_EQ(1u, Said().size()) << c.text;
    }
}

// Enter on a text not taken as typed stops at the word: the window's default
// button would go on with a value the user did not type. On a number taken,
// Enter goes on to the window.
TEST(SpinBoxNumbersTest, enterOnATextNotTakenGoesNoFurtherThanTheBox)
{
    platform::KeepNumbersInCLocale();
    Said();
    QWidget window;
    auto* box = new CNumberSpinBox(&window);
    box->setRange(0, 600);
    box->setValue(30);
    int reachedWindow = 0;
    struct EnterWatch : QObject {
        int* reached;
        explicit EnterWatch(int* pReached) : reached(pReached) {}
        bool eventFilter(QObject*, QEvent* pEvent) override
        {
            if (pEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Return)
                ++*reached;
            return false;
        }
    } watch(&reachedWindow);
    window.installEventFilter(&watch);
    for (const char* text : {"1,000", "1e9", "45"}) {
        Typed(*box, QString::fromLatin1(text));
        Press(*box, Qt::Key_Return);
    }
    EXPECT_EQ(1, reachedWindow) << "only the number taken as typed goes on";
    EXPECT_EQ(45, box->value());
    Said();
}

} // namespace
