// Names of files read from the program's own files and from the settings,
// where they are UTF-8 text.
//
// A name holding a character the program's code page lacks (a CJK letter)
// cannot be held by the program without naming another file. Read here, it
// is said once, with the file it names and the reason, and given to the
// program in its shown form ("vid<U+4E94>.avi"), which is remembered: no file
// is read or made under it (RefusedNameReason), and a file that writes the
// name back writes the user's own text (WrittenNameText), not the code
// points.
// Any thread may ask; the table only grows, and stays small.
#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

// The program's form of a file's name as a file or the settings hold it;
// where names that file (and the field), for the line that says a refusal.
std::string ReadFileName(std::string_view nativeName, const std::string& where = "");

// Why a path, in the program's form or this system's, may not name a file:
// one of its parts is a name ReadFileName refused. "" when none is.
std::string RefusedNameReason(std::string_view path);

// The text a file holds for a program text it writes: the user's own for a
// name ReadFileName refused, else the text's UTF-8 form.
std::string WrittenNameText(std::string_view programText);

} // namespace platform::fs
