/*
 * Turns text typed for a count into a usable number and words the notice about it. ReadTypedCount
 * settles the count and a phrase such as "is not a number; 30 is kept"; SayOfTypedNumber puts the
 * field's name and the typed text before such a phrase. Neither calls the other, and
 * SayOfTypedNumber shows its box whatever the phrase, so testing for an empty outcome is left to
 * the caller.
 */
#include "app/controls/TypedNumberNotice.h"

#include "app/controls/FieldName.h"
#include "app/controls/TypedNumber.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QWidget>

#include <cfloat>
#include <string>

namespace {

// Why a text is no count: a number with a point or a fraction is one, but
// not whole.
QString NoCount(const QString& typed)
{
    double read = 0;
    return ReadTypedNumber(platform::ProgramText(typed), -DBL_MAX, DBL_MAX, &read) == TypedNumber::kNotANumber
               ? QStringLiteral("is not a number")
               : QStringLiteral("is not a whole number");
}

bool IsAbove(const QString& typed, int nHighest)
{
    double read = 0;
    ReadTypedNumber(platform::ProgramText(typed), -DBL_MAX, DBL_MAX, &read);
    return read > nHighest;
}

} // namespace

void SayOfTypedNumber(QWidget* pField, const QString& typed, const QString& outcome)
{
    QWidget* window = pField->window();
    const QString name = FieldName(pField);
    const QString text = (name.isEmpty() ? QString() : name + QStringLiteral(": ")) + u'"' + typed +
                         QStringLiteral("\" ") + outcome + u'.';
    const std::string caption = platform::ProgramText(window->windowTitle());
    MessageBox(platform::HandleFromWidget(window), platform::ProgramText(text).c_str(), caption.c_str(),
               MB_OK | MB_ICONWARNING);
}

TypedCount ReadTypedCount(const QString& typed, int nLowest, int nHighest, int nKept)
{
    long long read = 0;
    switch (ReadTypedInteger(platform::ProgramText(typed), nLowest, nHighest, &read)) {
    case TypedNumber::kTaken: return {int(read), {}};
    case TypedNumber::kNotANumber: return {nKept, NoCount(typed) + QStringLiteral("; %1 is kept").arg(nKept)};
    case TypedNumber::kHeld: break;
    }
    // The held value is already an end of the range, so IsAbove reads the text again as a double
    // to see which side it missed. With 1..60 and "90" it finds 90 above 60, and arg fills both %1
    // with 60.
    const QString outcome = IsAbove(typed, nHighest) ? QStringLiteral("is more than %1; %1 is taken")
                                                      : QStringLiteral("is less than %1; %1 is taken");
    return {int(read), outcome.arg(read)};
}
