// What a user may type into the program's spin boxes: decimal digits with
// an optional sign, as every number of the program is spelt, held to the
// box's range. A decimal comma or point, hexadecimal and other texts are no
// number, also when the desktop speaks a language that writes numbers so.
#include "app/controls/AcceleratedSpinBox.h"
#include "app/controls/NumberSpinBox.h"
#include "platform/win/Application.h"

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
    const struct {
        const char* text;
        QValidator::State state;
    } cases[] = {
        {"42", QValidator::Acceptable},    {"+42", QValidator::Acceptable},
        {"1.5", QValidator::Invalid},      {"1.000", QValidator::Invalid},
        {"1 000", QValidator::Invalid},    {"12abc", QValidator::Invalid},
        {"0x10", QValidator::Invalid},     {"nan", QValidator::Invalid},
        {"2.5", QValidator::Invalid},      {"1e3", QValidator::Invalid},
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
            EXPECT_EQ(c.state, Validate(*box, text)) << c.text;
        }
    }
    // Past the range a count is not taken as typed: the box keeps its value.
    plain.setValue(7);
    EXPECT_NE(QValidator::Acceptable, Validate(plain, QStringLiteral("9000")));
}

// The text put into the box's edit whole, as a paste does, then Enter: the
// value the box holds afterwards.
int ValueAfterEntering(QSpinBox& box, const QString& text)
{
    QLineEdit* edit = box.findChild<QLineEdit*>();
    edit->selectAll();
    edit->insert(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &enter);
    return box.value();
}

// Qt's own reading drops the group separator (in the C locale a comma), so
// "1,5" would be 15; the program's box takes a text only when the whole of it
// is a decimal number in range, and otherwise keeps what it held.
TEST(SpinBoxNumbersTest, aNumberSpinBoxTakesOnlyAWholeDecimalNumberInRange)
{
    constexpr int kHeld = 7;
    const struct {
        const char* text;
        QValidator::State state;
        int value;
    } cases[] = {
        {"1,5", QValidator::Invalid, kHeld},   {"1,000", QValidator::Invalid, kHeld},
        {"12abc", QValidator::Invalid, kHeld}, {"0x10", QValidator::Invalid, kHeld},
        {"1.5", QValidator::Invalid, kHeld},   {"1e3", QValidator::Invalid, kHeld},
        {"+5", QValidator::Acceptable, 5},     {" 5", QValidator::Acceptable, 5},
        {"1000", QValidator::Acceptable, 1000}, {"-3", QValidator::Invalid, kHeld},
        {"9000", QValidator::Invalid, kHeld},   {"", QValidator::Intermediate, kHeld},
        {"+", QValidator::Intermediate, kHeld},
    };
    platform::KeepNumbersInCLocale();
    CNumberSpinBox plain(nullptr);
    CAcceleratedSpinBox accelerated({1, 10}, nullptr);
    for (QSpinBox* box : {static_cast<QSpinBox*>(&plain), static_cast<QSpinBox*>(&accelerated)}) {
        box->setRange(0, 5000);
        for (const auto& c : cases) {
            const QString text = QString::fromLatin1(c.text);
            box->setValue(kHeld);
            EXPECT_EQ(c.state, Validate(*box, text)) << c.text;
            EXPECT_EQ(c.value, ValueAfterEntering(*box, text)) << c.text;
            // What the box then shows is what it holds.
            EXPECT_EQ(QString::number(box->value()), box->findChild<QLineEdit*>()->text()) << c.text;
        }
    }
}

// Out of range, a text is refused as typed once more digits could only take
// it farther past its end; short of that the user may type on.
TEST(SpinBoxNumbersTest, aNumberOutOfRangeIsRefusedOnlyWhenTypingOnCannotBringItIn)
{
    const struct {
        int lowest, highest;
        const char* text;
        QValidator::State state;
    } cases[] = {
        {10, 99, "1", QValidator::Intermediate},    {10, 99, "100", QValidator::Invalid},
        {10, 99, "-1", QValidator::Invalid},        {-99, -10, "-1", QValidator::Intermediate},
        {-99, -10, "-100", QValidator::Invalid},    {-99, -10, "5", QValidator::Invalid},
        {5, 5, "-3", QValidator::Invalid},          {5, 5, "7", QValidator::Invalid},
        {0, 100, "99999999999999999999", QValidator::Invalid},
    };
    platform::KeepNumbersInCLocale();
    CNumberSpinBox box(nullptr);
    for (const auto& c : cases) {
        box.setRange(c.lowest, c.highest);
        EXPECT_EQ(c.state, Validate(box, QString::fromLatin1(c.text)))
            << c.text << " in " << c.lowest << ".." << c.highest;
    }
}

} // namespace
