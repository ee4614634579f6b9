// Names and descriptions of result codes, for the log.
//
// Offers: the name ("E_OUTOFMEMORY") and a one-line description of the
// result codes the program logs, from one table that each service extends
// with its own codes; the message text of a system error number.
// Does not offer: localised texts.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The name of the code, or its number in hexadecimal ("0x8000FFFF") when
// the table does not know it.
std::string DXGetErrorString(HRESULT hr);
std::string DXGetErrorDescription(HRESULT hr);

namespace platform {

// The text of a system error number (an errno value), with a trailing line
// break, as the system's message table gives it.
std::string SystemErrorText(DWORD code);

} // namespace platform
