// The calling thread's last error number, under the program's names. The
// platform's services set it where they fail; the numbers are errno values,
// and platform::SystemErrorText (ErrorText.h) gives their text.
#pragma once

#include "platform/win/WinTypes.h"

DWORD GetLastError();
void SetLastError(DWORD code);
