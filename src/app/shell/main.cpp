// The process's entry: the Qt application with numbers kept in the C
// locale, then the program's own entry with the command line.
#include "app/shell/WinMain.h"
#include "platform/win/Application.h"
#include "platform/win/MessageBox.h"

int main(int argc, char** argv)
{
    // Read before the application object, which may take words out of argv.
    const std::string commandLine = JoinCommandLine(argc, argv);
    const std::string fault = CommandLineFault(argc, argv);
    platform::StartApplication(argc, argv);
    platform::ScriptMessageBoxesFromEnvironment();
    if (!fault.empty())
        return RefuseCommandLine(fault);
    return WinMain(nullptr, nullptr, commandLine.c_str(), SW_SHOWNORMAL);
}
