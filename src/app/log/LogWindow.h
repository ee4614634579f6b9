// The console window, "Brelmora console": a small tool window beside the
// main window with the scrolling list of log lines, a command line and the
// buttons "Save..." and "Clear". It opens at the top right of the main
// view, 400 x 300, and reopens where it last was in this run.
//
// The command line hands each command to the command handler (none until
// the console commands exist). Main thread only, but IsOpen, which any
// thread may ask.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

class CConsoleWidget;

using CONSOLECOMMANDHANDLER = void (*)(const char* pszCommand);

class CLogWindow {
public:
    static void Create(HWND hParent);
    static bool IsOpen();
    static void Destroy();
    // The console window and its owner; null while closed.
    static HWND GetHandle();
    static HWND GetParent();

    // The log changed: the list follows its end, the buttons are enabled
    // while there are lines.
    static void OnLogChanged();
    // "Clear": every line goes, the keyboard focus returns to the owner.
    static void ClearFromConsole();

    static void SetCommandHandler(CONSOLECOMMANDHANDLER pHandler);
    // Echoes "> " and the command to the log, then runs it.
    static void RunCommand(const std::string& command);
    static bool HasLastCommand() { return s_bHasLastCommand; }
    static const std::string& GetLastCommand() { return s_strLastCommand; }
    static void SetLastCommand(const std::string& command);

    // A drag of the scroll thumb holds the simulation still.
    static void PauseForScrolling(bool bPause);

    // From the window as it goes.
    static void OnWindowDestroyed(const RECT& rect);
    // The next console opens at its first place, as at the program's start.
    static void ForgetPlace() { s_bHasRememberedRect = false; }

private:
    static CConsoleWidget* s_pWidget;
    static HWND s_hParent;
    static bool s_bHasLastCommand;
    static std::string s_strLastCommand;
    static bool s_bHasRememberedRect;
    static RECT s_rcRemembered;
    static bool s_bScrollPaused;
    static CONSOLECOMMANDHANDLER s_pCommandHandler;
};
