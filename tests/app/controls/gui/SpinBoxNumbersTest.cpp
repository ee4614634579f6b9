// What a user may type into the program's spin boxes: decimal digits with
// an optional sign, as every number of the program is spelt, held to the
// box's range. A decimal comma or point, hexadecimal and other texts are no
// number, also when the desktop speaks a language that writes numbers so.
#include "app/controls/AcceleratedSpinBox.h"
#include "platform/win/Application.h"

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

} // namespace
