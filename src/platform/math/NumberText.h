// Numbers as text in the C locale, whatever the process locale is: files,
// registry values and XML always use a decimal point.
//
// Offers FormatG (exactly printf's "%g": six significant digits, trailing
// zeros dropped, exponent form below 1e-4 and from 1e6 on) and ScanFloat /
// ScanDouble (strtod's grammar: leading white space, sign, decimal or hex,
// inf and nan) and ScanWholeFloat (the same, for a text that must be one
// number and nothing else). Does not offer other precisions or grouping.
#pragma once

#include <string>

namespace platform {

std::string FormatG(double value);

// Returns the number of characters consumed (leading white space included),
// or 0 when the text does not start with a number; then *value is untouched.
int ScanFloat(const char* text, float* value);
int ScanDouble(const char* text, double* value);
// True when the whole text, white space around it aside, is one number: a
// field such as "1,5", "12abc" or "" is none, where ScanFloat would take 1,
// 12 or fail. A negative zero reads as zero, so that it is never written
// back as "-0". *value is untouched when false.
bool ScanWholeFloat(const char* text, float* value);
// True when nothing but white space is left of the text.
bool IsBlankToEnd(const char* text);

} // namespace platform
