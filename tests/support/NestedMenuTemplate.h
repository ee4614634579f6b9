// A menu template with a separator and pop-ups three levels deep, for the
// menu tests of both labels.
#pragma once

#include "platform/win/Menu.h"

namespace testsupport {

inline const MENUTEMPLATEITEM kNestedMenuTemplate[] = {
    {0, MF_POPUP, 0, "Popup"},
    {1, MF_STRING, 10, "Open"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_POPUP, 0, "Sub"},
    {2, MF_STRING, 20, "Inner"},
    {2, MF_POPUP, 0, "Deeper"},
    {3, MF_STRING, 30, "Deepest"},
    {1, MF_STRING, 40, "Exit"},
};

} // namespace testsupport
