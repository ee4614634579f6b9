// The text forms of values in the program's XML files, one place for every
// file format: integers "%d"; floats "%g" of the value as a double (six
// significant digits, always with a decimal point whatever the locale);
// lists joined by "," without blanks; 2- and 3-vectors as lists of two and
// three floats; matrices as their sixteen floats in row order; identifiers
// in their 36-character form. There is no boolean form: flags are integers.
//
// Reading is strict: a number is taken only when it is the whole of its
// text or, in a list, of its piece between commas, and spelt as every number
// of the program is (ParseWholeDecimal: decimal, white space around it
// aside; integers without a point or exponent). "1,5" is no single number,
// "12abc", "0x10" and "inf" none at all; an integer beyond an int or a float
// beyond a float is out of range. One piece that does not read, an empty one
// included, rejects the whole list.
#pragma once

#include "platform/math/D3DXMath.h"
#include "platform/math/NumberText.h"
#include "platform/uuid/Uuid.h"

#include <string>
#include <vector>

std::string FormatXmlInt(int value);
std::string FormatXmlFloat(float value);
std::string FormatXmlIntList(int count, const int* values);
std::string FormatXmlFloatList(int count, const float* values);
std::string FormatXmlVector2(const D3DXVECTOR2& v);
std::string FormatXmlVector3(const D3DXVECTOR3& v);
std::string FormatXmlMatrix(const D3DXMATRIX& m);
std::string FormatXmlGuid(const GUID& id);

// False, value untouched, when the text is not one number.
bool ReadXmlInt(const char* text, int* value);
bool ReadXmlFloat(const char* text, float* value);
// The same, saying why a text was refused.
platform::WholeDecimal JudgeXmlInt(const char* text, int* value);
platform::WholeDecimal JudgeXmlFloat(const char* text, float* value);
// Empty when the list is rejected; a good list has at least one value.
// *pWhy, when given, says why: out of range when a piece is a number out of
// range and the rest are numbers.
std::vector<int> ReadXmlIntList(const char* text, platform::WholeDecimal* pWhy = nullptr);
std::vector<float> ReadXmlFloatList(const char* text, platform::WholeDecimal* pWhy = nullptr);
// (0, 0), (0, 0, 0) or the identity unless the list has exactly 2, 3 or 16
// values.
D3DXVECTOR2 ReadXmlVector2(const char* text);
D3DXVECTOR3 ReadXmlVector3(const char* text);
D3DXMATRIX ReadXmlMatrix(const char* text);
// All zero unless the text is the 36-character form.
GUID ReadXmlGuid(const char* text);
