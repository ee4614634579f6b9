#include "app/log/Log.h"

#include "app/log/LogWindow.h"
#include "app/script/Scenario.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Path.h"
#include "platform/math/NumberText.h"
#include "platform/time/Clock.h"
#include "platform/win/ErrorText.h"
#include "platform/win/FileDialog.h"
#include "platform/win/LastError.h"
#include "platform/win/MainThread.h"
#include "platform/win/MessageBox.h"
#include "scene/text/Text.h"

#include <atomic>
#include <cstdio>

namespace {

constexpr const char* kDefaultFileName = "logfile.txt";
constexpr const char* kSaveCaption = "Save Log File";

std::atomic<bool> g_bInitialized{false};
// A console update or a failure report queued for the main thread and not
// yet run: one in the queue is enough.
std::atomic<bool> g_bConsoleUpdatePending{false};
std::atomic<bool> g_bFailureReportPending{false};
// Main thread only: the box of a failed write is itself logged, and must not
// report the same failure again.
bool g_bShowingFailure = false;
// Why the last write of the file failed, taken on the thread that wrote;
// under the log mutex.
std::string g_strFailureReason;
// Under the log mutex: the log file holds exactly the lines in the list, so
// a new line is appended instead of the whole file being written again. It
// is written whole at the first line, after a clear, a new name or a failed
// write.
bool g_bFileHoldsLog = false;

// Adds one line to a file that holds all the others. A failed append leaves
// the file as it was, a whole log without the newest line.
bool AppendLine(const std::string& fileName, const std::string& text)
{
    if (platform::AppendToFile(platform::fs::ToNativePath(fileName), text + "\r\n"))
        return true;
    g_strFailureReason = platform::LastWriteError();
    return false;
}

} // namespace

CLogLine* CLog::s_pOldest = nullptr;
CLogLine* CLog::s_pNewest = nullptr;
int CLog::s_nCount = 0;
int CLog::s_nFirstVisibleLine = -1;
bool CLog::s_bFileLogging = false;
std::string CLog::s_strFileName = kDefaultFileName;

std::recursive_mutex& CLog::GetMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

bool CLog::IsInitialized() { return g_bInitialized; }

void CLog::Init()
{
    std::lock_guard lock(GetMutex());
    char* name = CScenario::GetLogfileName();
    s_bFileLogging = name != nullptr;
    s_strFileName = name ? name : kDefaultFileName;
    delete[] name;
    g_bInitialized = true;
    // A new log: no line of an earlier one joins its file.
    Clear();
    s_nFirstVisibleLine = -1;
    platform::MessageBoxService::SetLogSink([](const std::string& line) { LogPrint(line.c_str(), false); });
}

void CLog::Append(CLogLine* pLine)
{
    pLine->m_pOlder = s_pNewest;
    (s_pNewest ? s_pNewest->m_pNewer : s_pOldest) = pLine;
    s_pNewest = pLine;
    ++s_nCount;
}

void CLog::Print(const char* pszText, bool bShowOnScreen)
{
    if (!IsInitialized())
        return;
    SaveResult saved = kSaved;
    {
        std::lock_guard lock(GetMutex());
        Append(new CLogLine(pszText, bShowOnScreen, GetTickCount()));
        if (CLogWindow::IsOpen()) {
            s_nFirstVisibleLine = -1;
            NotifyConsole();
        }
        if (s_bFileLogging && g_bFileHoldsLog)
            g_bFileHoldsLog = AppendLine(s_strFileName, s_pNewest->m_strText);
        if (s_bFileLogging && !g_bFileHoldsLog)
            saved = WriteFile();
    }
    // Reported with the mutex free: a box waits for the user, and the
    // other threads that log must not wait with it.
    if (saved != kSaved)
        ReportSaveFailure(saved);
}

void CLog::NotifyConsole()
{
    if (platform::IsMainThread()) {
        CLogWindow::OnLogChanged();
        return;
    }
    if (g_bConsoleUpdatePending.exchange(true))
        return;
    platform::PostToMainThread([] {
        g_bConsoleUpdatePending = false;
        CLogWindow::OnLogChanged();
    });
}

void CLog::PrintRecent(float* pfY)
{
    if (!IsInitialized())
        return;
    std::lock_guard lock(GetMutex());
    DWORD now = GetTickCount();
    CLogLine* oldest = nullptr;
    // Unsigned differences stay right when the tick counter wraps.
    for (CLogLine* line = s_pNewest; line && now - line->m_dwTick < kRecentMilliseconds; line = line->m_pOlder)
        if (line->m_dwFlags & CLogLine::kShowOnScreen)
            oldest = line;
    for (CLogLine* line = oldest; line; line = line->m_pNewer) {
        if (line->m_dwFlags & CLogLine::kShowOnScreen) {
            CText::Print(2, *pfY, kRecentColor, line->m_strText.c_str());
            *pfY += kRecentRowHeight;
        }
    }
}

void CLog::Clear()
{
    if (!IsInitialized())
        return;
    std::lock_guard lock(GetMutex());
    while (CLogLine* line = s_pOldest) {
        s_pOldest = line->m_pNewer;
        delete line;
        --s_nCount;
    }
    s_pNewest = nullptr;
    s_nFirstVisibleLine = 0;
    // The file still holds the lines cleared: the next write replaces it.
    g_bFileHoldsLog = false;
}

int CLog::Save(bool bPrompt)
{
    if (bPrompt && !AskForFileName())
        return 0;
    SaveResult saved;
    {
        std::lock_guard lock(GetMutex());
        saved = WriteFile();
    }
    if (saved == kSaved)
        return 1;
    ReportSaveFailure(saved);
    return 0;
}

bool CLog::AskForFileName()
{
    char file[MAX_PATH], title[MAX_PATH] = "";
    {
        std::lock_guard lock(GetMutex());
        std::snprintf(file, sizeof file, "%s", s_strFileName.c_str());
    }
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = CLogWindow::GetParent();
    ofn.lpstrFilter = "Text (*.txt)\0*.txt\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = MAX_PATH;
    ofn.lpstrTitle = kSaveCaption;
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    ofn.lpstrDefExt = "txt";
    if (!GetSaveFileName(&ofn))
        return false;
    // Later automatic writes go to the chosen file.
    std::lock_guard lock(GetMutex());
    s_strFileName = file;
    g_bFileHoldsLog = false;
    return true;
}

CLog::SaveResult CLog::WriteFile()
{
    std::lock_guard lock(GetMutex());
    std::string bytes;
    for (CLogLine* line = s_pOldest; line; line = line->m_pNewer) {
        bytes += line->m_strText;
        bytes += "\r\n";
    }
    // Replaced whole: a full disk or a lost folder keeps the previous log.
    // Not synced, as a log is written often.
    g_bFileHoldsLog = false;
    switch (platform::ReplaceFile(platform::fs::ToNativePath(s_strFileName), bytes, false)) {
    case platform::ReplaceResult::kReplaced: g_bFileHoldsLog = true; return kSaved;
    case platform::ReplaceResult::kNotCreated: g_strFailureReason = platform::LastWriteError(); return kOpenFailed;
    case platform::ReplaceResult::kNotWritten: break;
    }
    g_strFailureReason = platform::LastWriteError();
    return kWriteFailed;
}

void CLog::ReportSaveFailure(SaveResult result)
{
    if (platform::IsMainThread()) {
        ShowSaveFailure(result);
        return;
    }
    // Never a modal box on a thread that logs: the main thread shows it.
    if (g_bFailureReportPending.exchange(true))
        return;
    platform::PostToMainThread([result] {
        g_bFailureReportPending = false;
        ShowSaveFailure(result);
    });
}

void CLog::ShowSaveFailure(SaveResult result)
{
    if (g_bShowingFailure)
        return;
    g_bShowingFailure = true;
    std::string text = result == kOpenFailed ? "Error opening file" : "Error writing to file";
    {
        std::lock_guard lock(CLog::GetMutex());
        text += "\n\n" + s_strFileName;
        if (!g_strFailureReason.empty())
            text += ": " + g_strFailureReason;
    }
    MessageBox(CLogWindow::GetHandle(), text.c_str(), kSaveCaption, MB_OK | MB_ICONERROR);
    g_bShowingFailure = false;
}

void InitLog() { CLog::Init(); }

void LogPrint(const char* pszText, bool bShowOnScreen) { CLog::Print(pszText, bShowOnScreen); }

void LogPrintInt(int nValue) { LogPrint(std::to_string(nValue).c_str()); }

void LogPrintFloat(float fValue) { LogPrint(platform::FormatG(double(fValue)).c_str()); }

void LogLastError()
{
    DWORD code = GetLastError();
    if (code != 0)
        LogPrint(platform::SystemErrorText(code).c_str());
}

void LogD3DError(HRESULT hr, const char* pszContext, bool bShowBox)
{
    std::string error = DXGetErrorString(hr) + ": " + DXGetErrorDescription(hr);
    const char* context = pszContext ? pszContext : "";
    LogPrint(error.c_str());
    LogPrint(context);
    if (bShowBox)
        MessageBox(nullptr, error.c_str(), context, MB_OK | MB_ICONERROR);
}

void PrintRecentLogLines(float* pfY) { CLog::PrintRecent(pfY); }

void CreateLogWindow(HWND hParent) { CLogWindow::Create(hParent); }

bool IsLogWindowOpen() { return CLogWindow::IsOpen(); }

void ClearLog() { CLog::Clear(); }

int SaveLogFile(bool bPrompt) { return CLog::Save(bPrompt); }

void ShutdownLog()
{
    if (!CLog::IsInitialized())
        return;
    // The lines stay: the exit still logs after this (the last files saved,
    // their failures), and every line writes the log file from the list,
    // which must then hold the whole run before them.
    std::lock_guard lock(CLog::GetMutex());
    CLogWindow::Destroy();
}
