// Numbers as text in the C locale, whatever the process locale is: files,
// registry values and XML always use a decimal point.
//
// Offers FormatG (exactly printf's "%g": six significant digits, trailing
// zeros dropped, exponent form below 1e-4 and from 1e6 on) and ScanFloat /
// ScanDouble (strtod's grammar: leading white space, sign, decimal or hex,
// inf and nan; for texts the program writes itself) and the strict readers
// of what a user or a file gives, ParseWholeDecimal and its kin. Does not offer other precisions or grouping.
#pragma once

#include <string>

namespace platform {

std::string FormatG(double value);

// Returns the number of characters consumed (leading white space included),
// or 0 when the text does not start with a number; then *value is untouched.
int ScanFloat(const char* text, float* value);
int ScanDouble(const char* text, double* value);
// True when the whole text is one decimal number that a float holds (as
// ParseWholeDecimalFloat): a field such as "1,5", "12abc" or "" is none,
// where ScanFloat would take 1, 12 or fail. *value is untouched when false.
bool ScanWholeFloat(const char* text, float* value);
// True when nothing but white space is left of the text.
bool IsBlankToEnd(const char* text);

// The one spelling of a number in the program's files, its settings and its
// commands: white space around it aside, an optional "+" or "-", decimal
// digits with at most one decimal point (at least one digit), then an
// optional exponent ("e" or "E", a sign, digits). Nothing else is a number:
// no hexadecimal, no "inf" or "nan", no grouping, no other minus sign. A
// number so spelt that its type cannot hold is out of range, not "no
// number": the two are said differently. A negative zero reads as zero.
enum class WholeDecimal { kNumber, kNotANumber, kOutOfRange };
WholeDecimal ParseWholeDecimal(const char* text, double* value);
// Out of range beyond float's largest finite value.
WholeDecimal ParseWholeDecimalFloat(const char* text, float* value);
// Whole numbers take no decimal point or exponent; out of range outside
// lowest..highest.
WholeDecimal ParseWholeDecimalInteger(const char* text, long long lowest, long long highest, long long* value);

} // namespace platform
