// The program's one text log. Every component writes to it with LogPrint;
// the lines stay in memory for the whole run, show in the console window
// while it is open, are rewritten to the log file after every line when the
// scenario names one, and, when flagged, show over the 3-D view for four
// seconds (PrintRecentLogLines). Every message box is logged too. A log file
// that cannot be written is told once, in a box; the lines go on in memory
// and each tries the file again.
//
// Any thread may log. The log mutex is recursive: writing the file while a
// line is added takes it again. A thread that holds a lock of its own takes
// it before the log mutex, never after. Windows are touched on the main
// thread only: a line logged elsewhere queues the console's update, and a
// failed file write there is reported from the main thread, once.
#pragma once

#include "app/log/LogLine.h"
#include "platform/win/WinTypes.h"

#include <mutex>
#include <string>

// Starts a new, empty log and, when the scenario has a Logfile, file logging
// to it. Lines logged before are lost, but for LogPrintOnce's before the
// first log: they open it.
void InitLog();
void LogPrint(const char* pszText, bool bShowOnScreen = false);
// A line logged once per log for its key (a file, a field and the text read
// there): a value read again and again, every frame, at every dialog's
// opening or every step of a script, is said at the first read only. True
// when the line was logged now.
bool LogPrintOnce(const std::string& key, const char* pszText);
void LogPrintInt(int nValue);
void LogPrintFloat(float fValue);
// The text of the thread's last error, when there is one.
void LogLastError();
// Two lines: the code's name and description, then the context (as a rule
// "Call() in CClass::Method()"); with bShowBox also a message box.
void LogD3DError(HRESULT hr, const char* pszContext, bool bShowBox);
// Prints the flagged lines younger than four seconds, oldest first, from
// row *pfY down, 20 pixels apart; *pfY comes back below them.
void PrintRecentLogLines(float* pfY);
// Opens the console beside hParent (the main window when null); nothing when
// it is open already or there is no window.
void CreateLogWindow(HWND hParent);
bool IsLogWindowOpen();
void ClearLog();
// Writes every line to the log file or, when bPrompt is set, to a file the
// user chooses, which the log file does not follow: it goes on taking the
// run's lines. 1 on success, 0 on cancel or failure (which is reported).
int SaveLogFile(bool bPrompt);
// Closes the console at the program's end. The log goes on taking lines and
// keeps those it has, so that the log file holds the whole run followed by
// what the exit logs.
void ShutdownLog();

// The log itself; the functions above are its interface for the program,
// the accessors below serve the console window.
class CLog {
public:
    static constexpr DWORD kRecentMilliseconds = 4000;
    static constexpr DWORD kRecentColor = 0xFFFFFF00;
    static constexpr float kRecentRowHeight = 20.0f;

    static void Init();
    // From now on a file the reader refuses for what it is is said in the
    // log (Init starts this too).
    static void SayRefusedFiles();
    static void Print(const char* pszText, bool bShowOnScreen);
    static bool PrintOnce(const std::string& key, const char* pszText);
    static void PrintRecent(float* pfY);
    static void Clear();
    static int Save(bool bPrompt);

    static std::recursive_mutex& GetMutex();
    static bool IsInitialized();
    // The rest under the mutex.
    static CLogLine* GetOldest() { return s_pOldest; }
    static int GetCount() { return s_nCount; }
    // Counted from the oldest line; -1 follows the end.
    static int GetFirstVisibleLine() { return s_nFirstVisibleLine; }
    static void SetFirstVisibleLine(int nLine) { s_nFirstVisibleLine = nLine; }
    static bool IsFileLogging() { return s_bFileLogging; }
    static std::string GetFileName() { return s_strFileName; }

    // At exit: a log file that could not be written since it failed joins
    // the exit's list of failed saves.
    static void TellUnwrittenAtExit();

private:
    static void Append(CLogLine* pLine);
    // Under the mutex: the newest line into the log file. True when this is
    // a failure to tell, the first since the file was last written.
    static bool WriteLogFile();
    static void TellLogFileFailure();
    static bool AskForFileName();
    static void NotifyConsole();

    static CLogLine* s_pOldest;
    static CLogLine* s_pNewest;
    static int s_nCount;
    static int s_nFirstVisibleLine;
    static bool s_bFileLogging;
    static std::string s_strFileName;
};
