/*
 * Hands the typed text as UTF-8 to ToProgramName, whose verdict and outputs go to the caller
 * unchanged.
 */
#include "platform/win/TypedName.h"

#include "platform/fs/NativeName.h"

namespace platform {

bool TypedName(const QString& typed, std::string* pProgramName, std::string* pReason)
{
    const QByteArray utf8 = typed.toUtf8();
    return fs::ToProgramName(std::string_view(utf8.constData(), std::size_t(utf8.size())), pProgramName, pReason);
}

} // namespace platform
