#include "app/controls/NumberSpinBox.h"

#include "app/controls/TypedNumber.h"
#include "platform/win/ShownText.h"

#include <climits>

namespace {

// What may still become a number by typing on: nothing yet, or a sign alone.
bool IsNumberBegun(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == u'-' || trimmed == u'+';
}

// More digits only take a number farther from zero: one past the end of the
// range on its own side of zero is refused at once, as Qt's box does, while
// a "1" on the way to "15" in 10..99 is let be. Left out of range, the box
// keeps its value.
QValidator::State OutOfRange(long long read, int nMinimum, int nMaximum)
{
    const bool bPastFarEnd = read > 0 ? read > nMaximum : read < nMinimum;
    return bPastFarEnd ? QValidator::Invalid : QValidator::Intermediate;
}

} // namespace

QValidator::State CNumberSpinBox::validate(QString& text, int&) const
{
    long long read = 0;
    switch (ReadTypedInteger(platform::ProgramText(text), LLONG_MIN, LLONG_MAX, &read)) {
    case TypedNumber::kNotANumber: return IsNumberBegun(text) ? QValidator::Intermediate : QValidator::Invalid;
    case TypedNumber::kHeld: return QValidator::Invalid; // more digits than any range of ours
    case TypedNumber::kTaken: break;
    }
    return read >= minimum() && read <= maximum() ? QValidator::Acceptable : OutOfRange(read, minimum(), maximum());
}

int CNumberSpinBox::valueFromText(const QString& text) const
{
    long long read = 0;
    if (ReadTypedInteger(platform::ProgramText(text), minimum(), maximum(), &read) == TypedNumber::kNotANumber)
        return value();
    return int(read);
}

QString CNumberSpinBox::textFromValue(int nValue) const { return QString::number(nValue); }
