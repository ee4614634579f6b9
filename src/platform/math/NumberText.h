// Numbers as text in the C locale, whatever the process locale is: files,
// registry values and XML always use a decimal point.
//
// Offers FormatG (exactly printf's "%g": six significant digits, trailing
// zeros dropped, exponent form below 1e-4 and from 1e6 on) and ScanFloat /
// ScanDouble (strtod's grammar: leading white space, sign, decimal or hex,
// inf and nan). Does not offer other precisions or grouping.
#pragma once

#include <string>

namespace platform {

std::string FormatG(double value);

// Returns the number of characters consumed (leading white space included),
// or 0 when the text does not start with a number; then *value is untouched.
int ScanFloat(const char* text, float* value);
int ScanDouble(const char* text, double* value);

} // namespace platform
