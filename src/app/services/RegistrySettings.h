// Small persistent settings: an integer, a float or a string, read with a
// default and written back, each in a named section of the program's key.
// No component touches the registry any other way.
#pragma once

#include "app/xml/FileNumber.h"
#include "platform/win/WinTypes.h"

#include <span>

// Writers return 1 on success and 0 on failure (the first failure after a
// success is logged, naming the file); readers return the default
// when the section or value is missing or of another type, and create nothing.
// A stored number that is not one (empty, "1,5", "12abc", beyond its type)
// also reads as the default, said in the log with the file and the value.
int WriteRegistryDword(const char* section, const char* valueName, DWORD value);
DWORD ReadRegistryDword(const char* section, const char* valueName, DWORD defaultValue);

// A whole number that picks something: an entry of a list, a tool, a
// device's setting, a flag. Taken only when it lies in lowest..highest (a
// list of n entries: 0..n - 1; a flag: 0..1); any other stored number, like
// text that is no number, reads as the default, said once in the log with
// the file, the setting, the value as stored and the value used. An entry
// that is no entry would leave its list with nothing chosen, and be written
// back so at exit.
DWORD ReadRegistryChoice(const char* section, const char* valueName, DWORD defaultValue, DWORD lowest,
                         DWORD highest);
bool ReadRegistryFlag(const char* section, const char* valueName, bool bDefault);
// The same for picks that are not a run of numbers (a tool's command); the
// default is one of them.
DWORD ReadRegistryChoice(const char* section, const char* valueName, DWORD defaultValue,
                         std::span<const DWORD> choices);

// A whole number that bounds the program's work or memory: the cells or
// points drawn and renewed at every frame, the side of a texture. Taken when
// it lies in lowest..highest; one above is held to highest, the most the
// program can use, and one below (0, a negative number) is no count at all
// and takes the default; either is said once in the log with the file, the
// setting, the value as stored and the value used, which is written in its
// place.
int ReadRegistryCount(const char* section, const char* valueName, int defaultValue, int lowest, int highest);

// Floats are kept as their "%g" text: six significant digits.
int WriteRegistryFloat(const char* section, const char* valueName, float value);
float ReadRegistryFloat(const char* section, const char* valueName, float defaultValue);
// A float the program uses as it stands, held to range as FileNumber.h says.
float ReadCheckedRegistryFloat(const char* section, const char* valueName, float defaultValue,
                               FileNumberRange range);

int WriteRegistryString(const char* section, const char* valueName, const char* text);
// Returns the length of the text left in buf. A stored text that does not fit
// in size bytes gives the default text, so buf must have room for that.
int ReadRegistryString(const char* section, const char* valueName, const char* defaultText,
                       char* buf, DWORD size);
// The same for a text that names a file: one holding a character the
// program's code page lacks reads as its shown form ("vid<U+4E94>.avi"),
// said once with the reason; no file is read or made under that form, and
// written back unchanged it stays in the store as the user wrote it.
int ReadRegistryFileName(const char* section, const char* valueName, const char* defaultText, char* buf,
                         DWORD size);

// While the program runs its settings are gathered in memory and written at
// most once a frame: this writes what was gathered, logging a failure as the
// writers do. The program's exit writes the rest.
void BeginGatheringSettings();
void FlushGatheredSettings();
void EndGatheringSettings();
