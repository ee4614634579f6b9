// Libraries loaded while the program runs, by the names the program gives
// them.
//
// Offers: loading a library by its program name ("Simbion.dll" loads
// libSimbion.so from the executable's own folder, never from the search
// path, so a stray copy elsewhere cannot stand in for it); looking up an
// exported function by name; freeing the library again. Tests may name
// another file for a program name.
// Does not offer: data exports, resources inside libraries, the error text
// of a failed load (a failed load is simply a null handle).
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// Cast to the entry point's own type before calling.
using FARPROC = void (*)();

// Null when the file is missing or is no loadable library.
HMODULE LoadLibrary(const char* pszName);
// Null when the library exports no such name.
FARPROC GetProcAddress(HMODULE hModule, const char* pszProcName);
BOOL FreeLibrary(HMODULE hModule);

namespace platform {

// The file LoadLibrary opens for a program name.
std::string LibraryFileFor(const char* pszName);
// Whether that file is there at all, loadable or not: a library that was
// never installed is told apart from one that is broken.
bool LibraryFileExists(const char* pszName);
// Test seam: pszPath is opened for pszName from now on; a null path goes
// back to the file beside the executable.
void SetLibraryFile(const char* pszName, const char* pszPath);

} // namespace platform
