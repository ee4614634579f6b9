// A name the user types into a field that this system then gets (a host
// name): program text when the code page holds it. Unlike other typed text,
// a letter the code page lacks cannot be written as its code point, which
// would name another machine or none: the name is refused, with the reason.
#pragma once

#include <QString>

#include <string>

namespace platform {

bool TypedName(const QString& typed, std::string* pProgramName, std::string* pReason);

} // namespace platform
