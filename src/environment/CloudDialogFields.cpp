/*
 * Turns the text of the cloud dialog's number fields into floats by one table of rules.
 * ReadCloudField finds the rule and the edit box for a control number, ReadText parses and clamps,
 * and Refusal decides from the rule whether a clamped value may stand. A refused value leaves the
 * caller's float as it was and gives the field the focus, while a clamped value that may stand is
 * stored and the user told.
 */
#include "environment/CloudDialogFields.h"

#include "app/controls/TypedNumber.h"
#include "app/xml/FileNumber.h"
#include "environment/CloudDialog.h"
#include "environment/Cloud.h"
#include "platform/math/NumberText.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <cfloat>
#include <string>

namespace {

using D = CCloudDialog;
constexpr float kReach = kFileNumberReach;

// The two flags say what happens past each end: true clamps to it, false refuses. An opacity of
// 1.5 becomes 1; a wind velocity of -3 becomes 0, but one above kReach is refused. The fields that
// start at -kReach refuse on both sides.
const CloudField kFields[] = {
    {D::kCloudRadius, "Cloud radius", 1, kReach, true, false},
    {D::kCloudAltitude, "AGL altitude", 0, kReach, true, false},
    {D::kCloudPuffs, "Cloud puffs", 0, float(kMaxCloudPuffs), false, false},
    {D::kPuffPeriod, "Puff period", CCloud::kMinimumPeriod, kReach, true, false},
    {D::kPuffLifetime, "Puff lifetime", 1, kReach, true, false},
    {D::kMaxRandomVelocity, "Max random velocity", -kReach, kReach, false, false},
    {D::kWindDirection, "Wind direction", -kReach, kReach, false, false},
    {D::kWindVelocity, "Wind velocity", 0, kReach, true, false},
    {D::kPlumeOpacityInitial, "Opacity: Initial", 0, 1, true, true},
    {D::kPlumeOpacityFinal, "Opacity: Final", 0, 1, true, true},
    {D::kPlumeOpacityWeight, "Opacity: Weight", 0.01f, kReach, true, false},
    {D::kPlumeRadiusInitial, "Radius: Initial", 0.1f, kReach, true, false},
    {D::kPlumeRadiusFinal, "Radius: Final", 0.1f, kReach, true, false},
    {D::kPlumeRadiusWeight, "Radius: Weight", 0.01f, kReach, true, false},
    {D::kPlumeSpinInitial, "Spin: Initial", -kReach, kReach, false, false},
    {D::kPlumeSpinFinal, "Spin: Final", -kReach, kReach, false, false},
    {D::kPlumeSpinWeight, "Spin: Weight", 0.01f, kReach, true, false},
    {D::kPlumeRiseInitial, "Rise: Initial", -kReach, kReach, false, false},
    {D::kPlumeRiseFinal, "Rise: Final", -kReach, kReach, false, false},
    {D::kPlumeRiseWeight, "Rise: Weight", 0.01f, kReach, true, false},
};

// The puff count is a count: "2.5" is no number of puffs.
TypedNumber ReadText(const CloudField& rule, const std::string& text, double* pValue)
{
    if (rule.nControl != D::kCloudPuffs) {
        // Held as the float the cloud keeps: "0.1" is the lowest period the
        // dialog shows, though the double 0.1 lies just below the float.
        double read = 0;
        // The parse is given the whole double range because the rule's own ends are applied below,
        // after rounding to float.
        if (ReadTypedNumber(text, -DBL_MAX, DBL_MAX, &read) == TypedNumber::kNotANumber)
            return TypedNumber::kNotANumber;
        // Converting a double outside float's range is undefined, so it is clamped before the
        // cast.
        const float kept = float(std::clamp(read, -double(FLT_MAX), double(FLT_MAX)));
        // A radius typed as 0.5 gives kept 0.5 and held 1; they differ, so 1 goes back with kHeld.
        // A radius of 50 goes back as typed with kTaken.
        const float held = std::clamp(kept, rule.fLowest, rule.fHighest);
        *pValue = held == kept ? read : double(held);
        return held == kept ? TypedNumber::kTaken : TypedNumber::kHeld;
    }
    long long count = 0;
    const TypedNumber read = ReadTypedInteger(text, (long long)rule.fLowest, (long long)rule.fHighest, &count);
    *pValue = double(count);
    return read;
}

// Why the text cannot be used, or "" when the rule holds what was read.
std::string Refusal(const CloudField& rule, TypedNumber read, double value)
{
    if (read == TypedNumber::kNotANumber)
        return "is not a number";
    if (read == TypedNumber::kTaken)
        return "";
    // A held value lies exactly on the end it was brought to, so comparing it with fHighest tells
    // which side was passed.
    const bool above = value == double(rule.fHighest);
    if (above && !rule.bHoldAbove)
        return "is larger than " + platform::FormatG(rule.fHighest);
    if (!above && !rule.bHoldBelow)
        return "is smaller than " + platform::FormatG(rule.fLowest);
    return "";
}

void TellCloudField(QWidget* pDialog, const CloudField& rule, const std::string& text, const std::string& what)
{
    const std::string box = std::string(rule.pszName) + ": \"" + text + "\" " + what + ".";
    MessageBox(platform::HandleFromWidget(pDialog), box.c_str(), "Create new cloud", MB_OK | MB_ICONWARNING);
}

// A value brought to the field's end is used, and the user told so.
void TellHeld(QWidget* pDialog, const CloudField& rule, const std::string& text, double value)
{
    const bool above = value == double(rule.fHighest);
    const std::string end = platform::FormatG(value);
    TellCloudField(pDialog, rule, text, (above ? "is larger than " : "is smaller than ") + end + "; " + end + " is taken");
}

} // namespace

// The pointer leads into the static table, so it stays valid for the whole run and must not be
// freed.
const CloudField* FindCloudField(int nControl)
{
    for (const CloudField& field : kFields)
        if (field.nControl == nControl)
            return &field;
    return nullptr;
}

bool ReadCloudField(QWidget* pDialog, int nControl, float* pValue)
{
    const CloudField* rule = FindCloudField(nControl);
    // Each edit box is found by its object name, the control number in decimal, such as "1178" for
    // the radius.
    auto* edit = pDialog ? pDialog->findChild<QLineEdit*>(QString::number(nControl)) : nullptr;
    // A null dialog, a number without a rule or a missing edit box fails without a message.
    if (!rule || !edit)
        return false;
    const std::string text = platform::ProgramText(edit->text());
    double value = 0;
    const TypedNumber read = ReadText(*rule, text, &value);
    const std::string why = Refusal(*rule, read, value);
    if (why.empty()) {
        *pValue = float(value);
        if (read == TypedNumber::kHeld)
            TellHeld(pDialog, *rule, text, value);
        return true;
    }
    // The text is selected before the box is shown, so that typing replaces it once the box is
    // closed.
    edit->setFocus();
    edit->selectAll();
    TellCloudField(pDialog, *rule, text, why);
    return false;
}
