// Registry keys and values.
//
// Offers: keys under HKEY_CURRENT_USER named by backslash paths (one section a
// key, names compared without case), REG_DWORD and REG_SZ values, created,
// opened, set, queried and closed the way the program's settings code expects.
// The store is one text file of ours, "registry.txt", in the folder named by
// the environment variable BRELMORA_CONFIG_DIR, else
// $XDG_CONFIG_HOME/Fenzik/Brelmora, else ~/.config/Fenzik/Brelmora. It is
// rewritten whole (a temporary file, then a rename) after every change, or,
// while writes are deferred, when they are flushed; never when it is there
// but could not be read, as its settings would be lost.
// Does not offer: other roots, subkey enumeration, deleting keys or values,
// other value types.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <string>
#include <vector>

struct HKEY__;
using HKEY = HKEY__*;

extern const HKEY HKEY_CURRENT_USER;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_MORE_DATA = 234;

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;

// Creates the key when it does not exist yet.
LONG RegCreateKeyEx(HKEY root, const char* subKey, HKEY* result);
// Fails with ERROR_FILE_NOT_FOUND, creating nothing, when the key does not exist.
LONG RegOpenKeyEx(HKEY root, const char* subKey, HKEY* result);
LONG RegSetValueEx(HKEY key, const char* valueName, DWORD type, const BYTE* data, DWORD size);
// size is the room in data on entry and the value's size on return; a value
// that does not fit gives ERROR_MORE_DATA. A REG_SZ value's size counts its
// terminating zero.
LONG RegQueryValueEx(HKEY key, const char* valueName, DWORD* type, BYTE* data, DWORD* size);
LONG RegCloseKey(HKEY key);

namespace platform {

// The file the registry lives in, as chosen from the environment now.
std::string RegistryFilePath();
// Whether a read of the file since the last call left out a line longer than
// any value the program writes (see RegistryFile).
bool TakeOversizedRegistryLines();
std::size_t MaxRegistryLineBytes();
// The lines that reads of the file since the last call left out as no
// setting (see RegistryFile).
std::vector<std::string> TakeUnreadRegistryLines();

// A dword value as the file spells it ("-1" for 4294967295), for a refusal
// to quote; empty for a value of another type or written in this run.
std::string RegistryDwordText(HKEY key, const char* valueName);

// A text value that the program's code page cannot hold whole, as the file
// spells it (UTF-8); empty for any other value. Set again to the text it
// reads as, it keeps that spelling.
std::string RegistryUnheldText(HKEY key, const char* valueName);

// Deferred, changes are gathered in memory (and read back from there) until
// FlushRegistryWrites, so a burst of settings costs one write of the file.
// Ending the deferral flushes.
void DeferRegistryWrites(bool bDefer);
// Writes the gathered changes; false when the file could not be written,
// in which case they stay gathered for the next flush.
bool FlushRegistryWrites();
// Whether changes are gathered that the file does not hold yet.
bool HasGatheredRegistryWrites();
// Whether the file is there but was not read (too large, no file to read,
// unreadable), with the reader's reason: it is then never written, and the
// changes of this run are held in memory only.
bool IsRegistryFileKept(std::string* pReason);

} // namespace platform
