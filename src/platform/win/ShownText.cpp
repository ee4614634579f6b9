#include "platform/win/ShownText.h"

#include "platform/fs/NativeName.h"
#include "platform/xml/Windows1252.h"

namespace platform {

QString ShownText(const char* programText)
{
    return QString::fromStdString(fs::ToNativeText(programText ? programText : ""));
}

std::string ProgramText(const QString& shownText)
{
    const QByteArray utf8 = shownText.toUtf8();
    return xml::Utf8ToShownWindows1252(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

} // namespace platform
