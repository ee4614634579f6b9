#include "app/log/ConsoleEdit.h"

#include "app/log/LogWindow.h"
#include "platform/win/ProgramTextValidator.h"
#include "platform/win/ShownText.h"

#include <QKeyEvent>

namespace {
constexpr int kMaxCommandLength = 255;
}

CConsoleEdit::CConsoleEdit(QWidget* parent) : QLineEdit(parent)
{
    setObjectName("CommandLine");
    platform::ProgramTextValidator::Guard(this);
}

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
    // A character the program's text cannot hold is kept as its code point,
    // not turned into a blank that changes what the command names.
    std::string command = platform::ProgramText(text().left(kMaxCommandLength));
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
    setText(platform::ShownText(last.c_str()));
    end(false);
    return true;
}
