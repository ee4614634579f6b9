// A number the user typed into a field. It is read the one way the
// program's files, settings and console read numbers (ParseWholeDecimal):
// the whole text, decimal only, so "12abc", "0x10", "nan", "inf" and ""
// are no number at all. A number is then held to what its field can use:
// one outside lowest..highest (also one no float or integer could hold) is
// brought to the nearer end and reported as held, so the caller can say so.
#pragma once

#include <string>

enum class TypedNumber { kTaken, kHeld, kNotANumber };

// *value is set unless the text is no number.
TypedNumber ReadTypedNumber(const std::string& text, double lowest, double highest, double* value);
// The same for a count or an index: no decimal point, and an exponent only
// where it leaves a whole number ("1e3" is 1000, "1e-1" no count).
TypedNumber ReadTypedInteger(const std::string& text, long long lowest, long long highest, long long* value);
