// A number read from a file. Every number field is taken only when its whole
// text is a number, spelt as ParseWholeDecimal says ("1,5", "12abc", "0x10",
// "inf" and "" are none): any other text is said in one log line that names
// the file, the field, the text and what is used instead, and the reader's
// default stands in for it (SayRefusedFileNumber; the document's readers do
// this for every attribute).
//
// Many fields are read again and again: every frame, at every opening of a
// dialog, for every object made, at every step of a script. Each line is
// said once per log for its file, field and text (LogPrintOnce), and the
// reader gives the same fallback at every read.
//
// A number that the program goes on to use as it stands (a size, a speed, a
// spacing, a bound of a loop) is checked where it is read, once: one that is
// not a finite number takes the reader's default (held to the range), one
// outside the range the program's own editors give it is brought to the
// nearer end of that range, and either is said in one log line that names
// the file and the field. What reaches the program is then always a number
// it can use; nothing throws.
#pragma once

#include "platform/math/NumberText.h"

#include <string>

struct FileNumberRange {
    float fLowest;
    float fHighest;
    // A value below the range is no value at all (a factor of 0 or less): it
    // takes the default rather than the lowest.
    bool bBelowTakesDefault = false;
};

// Far beyond the largest terrain, in grid units or metres: for numbers no
// editor bounds, such a value is damage.
inline constexpr float kFileNumberReach = 1e6f;
inline constexpr FileNumberRange kAnyCoordinate{-kFileNumberReach, kFileNumberReach};
inline constexpr FileNumberRange kAnyLength{0.0f, kFileNumberReach};

// True when value lies in range; else false, with the log line, which ends
// in what the reader does instead ("the file is refused"). The line shows
// text, the field as written, when given, else the value.
bool IsFileNumberInRange(const std::string& file, const char* pszField, float value, FileNumberRange range,
                         const std::string& instead, const char* pszText = nullptr);

// The log line of a refused field: `ERROR: file: field "text" fault;
// instead`, once per log for the file, the field and the text. fault says
// what is wrong ("is not a number", "is not three numbers"); instead says
// what the reader takes ("5 is used").
void SayRefusedFileNumber(const std::string& file, const std::string& field, const std::string& text,
                          const std::string& fault, const std::string& instead);
// A count that bounds the program's work (the tiles of a group, the openings
// of a wall) beyond what it can use: `ERROR: file: field holds 300 what, more
// than the program can use; the first 256 are read`, once per log for the
// file, the field and the count.
void SayFileCountHeld(const std::string& file, const std::string& field, int nCount, const char* pszWhat,
                      int nLimit);
// A field's text as a refusal shows it: control characters escaped as a C
// string spells them ("\n", "\t", "\x01"), so one refusal is one line.
std::string ShownFileText(const std::string& text);
// The fault of a text ParseWholeDecimal refused.
const char* FileNumberFault(platform::WholeDecimal why);
// A field whose text is not a number.
void SayNotAFileNumber(const std::string& file, const std::string& field, const std::string& text,
                       const std::string& instead);

// What the editors' logarithmic Scale and Speed sliders reach, e^-10 to
// e^10. A factor of 0 or less is none at all: the default stands in for it.
inline constexpr FileNumberRange kSliderFactor{4.539993e-5f, 22026.465f, true};

// value itself when it lies in range, else as above; pszText as for
// IsFileNumberInRange.
float CheckFileNumber(const std::string& file, const char* pszField, float value, float fDefault,
                      FileNumberRange range, const char* pszText = nullptr);
// What a field that is no number or out of its type's range gives: the
// default held to the range.
float FileNumberFallback(float fDefault, FileNumberRange range);
