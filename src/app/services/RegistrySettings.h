// Small persistent settings: an integer, a float or a string, read with a
// default and written back, each in a named section of the program's key.
// No component touches the registry any other way.
#pragma once

#include "app/xml/FileNumber.h"
#include "platform/win/WinTypes.h"

// Writers return 1 on success and 0 on failure (the first failure after a
// success is logged, naming the file); readers return the default
// when the section or value is missing or of another type, and create nothing.
// A stored number that is not one (empty, "1,5", "12abc", beyond its type)
// also reads as the default, said in the log with the file and the value.
int WriteRegistryDword(const char* section, const char* valueName, DWORD value);
DWORD ReadRegistryDword(const char* section, const char* valueName, DWORD defaultValue);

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

// While the program runs its settings are gathered in memory and written at
// most once a frame: this writes what was gathered, logging a failure as the
// writers do. The program's exit writes the rest.
void BeginGatheringSettings();
void FlushGatheredSettings();
void EndGatheringSettings();
