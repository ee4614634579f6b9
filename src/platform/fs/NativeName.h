// The two encodings of text, and where one becomes the other.
//
// The program's own text is 8-bit Windows-1252: every string it holds,
// compares, shows and writes into its XML files. Everything it hands to this
// system is UTF-8, converted here in the platform layer at the border: the
// names of files and folders, the log file and the console's saved copy of
// it, the texts of windows. Names that come back from this system (a folder
// listed, a file chosen in a dialog or dropped, the working folder) are
// converted the other way.
//
// Every 8-bit character has a UTF-8 form, so a program name always reaches
// its file. The way back may fail: a name holding a character the code page
// lacks (a CJK letter, a mathematical sign) cannot become a program name
// without changing which file it names, so it is refused with that reason,
// never turned into a blank or a question mark. A name of this system that
// is not UTF-8 at all (one byte 0xE7 written by a tool that used the code
// page) is taken byte for byte: that is the program's own form of it, and
// the lookup of a program name tries those bytes when the UTF-8 name is not
// there.
#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

// A program name (or any program text) as this system spells it.
std::string ToNativeName(std::string_view programName);

// Program text for a text file of this system (the log): the same form.
inline std::string ToNativeText(std::string_view programText) { return ToNativeName(programText); }

// A name of this system as the program spells it. False, with *pReason
// ("its name holds <U+4E94>, a character ...") when the code page cannot
// hold it.
bool ToProgramName(std::string_view nativeName, std::string* pProgramName, std::string* pReason = nullptr);

// A name or a text of this system (a path, a line of the settings file) for
// a line the program shows: character by character its program form, the
// characters the code page lacks as "<U+4E94>", a byte that is no UTF-8 as
// the code page's character.
std::string ShownNativeName(std::string_view nativeName);

// A name of this system for a window of this system that shows it and may
// give it back (a file dialog's proposal): well-formed UTF-8, a byte that is
// no UTF-8 as its code-page character. The name given back is the program
// name of the same file, which the path lookup takes to its bytes.
std::string ToShowableNativeName(std::string_view nativeName);

// Whether two program names are one name without regard to case, as the
// code page cases its letters ("ç" and "Ç", "œ" and "Œ" too).
bool SameNameWithoutCase(std::string_view programNameA, std::string_view programNameB);

} // namespace platform::fs
