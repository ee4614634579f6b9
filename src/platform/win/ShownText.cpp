#include "platform/win/ShownText.h"

#include "platform/fs/NativeName.h"

namespace platform {

QString ShownText(const char* programText)
{
    return QString::fromStdString(fs::ToNativeText(programText ? programText : ""));
}

} // namespace platform
