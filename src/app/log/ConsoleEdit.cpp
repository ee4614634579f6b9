#include "app/log/ConsoleEdit.h"

#include "app/log/LogWindow.h"
#include "platform/xml/Windows1252.h"

#include <QKeyEvent>

namespace {
constexpr int kMaxCommandLength = 255;
}

CConsoleEdit::CConsoleEdit(QWidget* parent) : QLineEdit(parent) { setObjectName("CommandLine"); }

void CConsoleEdit::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Enter();
    else if (event->key() == Qt::Key_Up)
        handled = RecallLast();
    if (!handled)
        QLineEdit::keyPressEvent(event);
}

bool CConsoleEdit::Enter()
{
    QByteArray typed = text().left(kMaxCommandLength).toUtf8();
    std::string command = platform::xml::Utf8ToWindows1252(std::string_view(typed.constData(), typed.size()));
    if (!command.empty())
        CLogWindow::SetLastCommand(command);
    else if (!CLogWindow::HasLastCommand())
        return false;
    // A copy: the command may close the console, and the last command with it.
    std::string run = CLogWindow::GetLastCommand();
    clear();
    CLogWindow::RunCommand(run);
    return true;
}

bool CConsoleEdit::RecallLast()
{
    if (!CLogWindow::HasLastCommand())
        return false;
    const std::string& last = CLogWindow::GetLastCommand();
    setText(QString::fromUtf8(platform::xml::Windows1252ToUtf8(last).c_str()));
    end(false);
    return true;
}
