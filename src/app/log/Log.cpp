#include "app/log/Log.h"

#include "app/log/LogWindow.h"
#include "app/script/Scenario.h"
#include "app/services/SaveFailures.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/NativeName.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/fs/RefusedNames.h"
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
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr const char* kDefaultFileName = "logfile.txt";
constexpr const char* kSaveCaption = "Save Log File";

std::atomic<bool> g_bInitialized{false};
// A console update queued for the main thread and not yet run: one in the
// queue is enough.
std::atomic<bool> g_bConsoleUpdatePending{false};
// Under the log mutex: the log file holds exactly the lines in the list, so
// a new line is appended instead of the whole file being written again. It
// is written whole at the first line, after a clear or a failed write.
bool g_bFileHoldsLog = false;
// Under the log mutex. A log file that cannot be written is told once, when
// it first fails, and not at every line that tries it again; a write that
// works again ends the failure. Told at exit too, in the exit's list, when
// it is still not written then.
bool g_bFailureTold = false;
bool g_bFailureInExitList = false;
// How and why the last write of the log file failed.
platform::ReplaceResult g_failureResult = platform::ReplaceResult::kNotCreated;
std::string g_strFailureReason;

// Under the log mutex: the keys of the lines LogPrintOnce has logged since
// the log began.
std::set<std::string> g_said;
// Under the log mutex: what LogPrintOnce was given before the first log
// began, said when it begins. The program reads its scenario (its script's
// times and numbers) and its first settings before the log can exist, since
// the scenario names the log's file; a refused value there must still be
// told.
std::vector<std::pair<std::string, std::string>> g_saidBeforeLog;

// Under the log mutex: the file the console's save dialog proposes, the
// one chosen last. A save there that works makes it the log file, which
// takes the run's later lines; one that fails leaves the log file as it was,
// so that the lines go on to a file that takes them.
std::string g_strSaveName = kDefaultFileName;

// The file is read by this system's editors and tools: in its encoding,
// whatever the lines were made from.
std::string LogBytes()
{
    std::string bytes;
    for (CLogLine* line = CLog::GetOldest(); line; line = line->m_pNewer) {
        bytes += platform::fs::ToNativeText(line->m_strText);
        bytes += "\r\n";
    }
    return bytes;
}

// Replaced whole: a full disk or a lost folder keeps the previous file. Not
// synced, as the log file is written often.
platform::ReplaceResult WriteWholeLog(const std::string& fileName)
{
    return platform::ReplaceFile(platform::fs::ToNativePath(fileName), LogBytes(), false);
}

// Adds one line to a file that holds all the others. A failed append leaves
// the file as it was, a whole log without the newest line.
bool AppendLine(const std::string& fileName, const std::string& text)
{
    return platform::AppendToFile(platform::fs::ToNativePath(fileName), platform::fs::ToNativeText(text) + "\r\n");
}

struct WriteFailure {
    platform::ReplaceResult result = platform::ReplaceResult::kNotCreated;
    std::string file;
    std::string reason;
};

// One box naming the file and the reason; while the program exits, a line
// of the exit's one box instead. The box goes into the log like every box.
void ShowWriteFailure(const WriteFailure& failure)
{
    if (IsGatheringFailedSaves()) {
        ReportFailedSave(failure.file, failure.reason);
        return;
    }
    const bool bNotCreated = failure.result == platform::ReplaceResult::kNotCreated;
    std::string text = bNotCreated ? "Error opening file" : "Error writing to file";
    text += "\n\n" + FailedSaveText(failure.file, failure.reason);
    MessageBox(CLogWindow::GetHandle(), text.c_str(), kSaveCaption, MB_OK | MB_ICONERROR);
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

void CLog::SayRefusedFiles()
{
    // A file refused for what it is is said once a run, however often it is
    // asked for (the settings store is read again for every setting); one
    // refused before the log begins is said as it begins.
    platform::fs::SetRefusedFileSink([](const std::string& file, const std::string& reason) {
        const std::string line = "ERROR: " + platform::fs::ShownNativeName(file) + " is not read: " + reason + ".";
        auto say = [file, reason, line] { LogPrintOnce("refused\n" + file + "\n" + reason, line.c_str()); };
        if (platform::IsMainThread())
            say();
        else
            platform::PostToMainThread(say);
    });
}

void CLog::Init()
{
    std::lock_guard lock(GetMutex());
    char* name = CScenario::GetLogfileName();
    // A name the program could not hold has been said as it was read: the
    // log stays in the console rather than in a file the user never named.
    if (name && !platform::fs::RefusedNameReason(name).empty()) {
        delete[] name;
        name = nullptr;
    }
    s_bFileLogging = name != nullptr;
    s_strFileName = name ? name : kDefaultFileName;
    delete[] name;
    g_strSaveName = s_strFileName;
    g_bFailureTold = false;
    g_bFailureInExitList = false;
    g_bInitialized = true;
    g_said.clear();
    // A new log: no line of an earlier one joins its file.
    Clear();
    s_nFirstVisibleLine = -1;
    platform::MessageBoxService::SetLogSink([](const std::string& line) { LogPrint(line.c_str(), false); });
    // Heard while a file is being saved, perhaps the log's own: logged
    // once that save is done.
    platform::SetLeftoverTemporarySink([](const std::string& line) {
        platform::PostToMainThread([line] { LogPrint(line.c_str(), false); });
    });
    SayRefusedFiles();
    for (const auto& [key, text] : std::exchange(g_saidBeforeLog, {}))
        PrintOnce(key, text.c_str());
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
    bool bTell = false;
    {
        std::lock_guard lock(GetMutex());
        Append(new CLogLine(pszText, bShowOnScreen, GetTickCount()));
        if (CLogWindow::IsOpen()) {
            s_nFirstVisibleLine = -1;
            NotifyConsole();
        }
        if (s_bFileLogging)
            bTell = WriteLogFile();
    }
    // Told with the mutex free: a box waits for the user, and the other
    // threads that log must not wait with it.
    if (bTell)
        TellLogFileFailure();
}

bool CLog::PrintOnce(const std::string& key, const char* pszText)
{
    {
        std::lock_guard lock(GetMutex());
        if (!g_said.insert(key).second)
            return false;
        // Kept for the log's beginning: these are the lines of values
        // refused, which a reader replaced without a word otherwise.
        if (!IsInitialized()) {
            g_saidBeforeLog.emplace_back(key, pszText);
            return true;
        }
    }
    Print(pszText, false);
    return true;
}

bool CLog::WriteLogFile()
{
    if (g_bFileHoldsLog && AppendLine(s_strFileName, s_pNewest->m_strText)) {
        g_bFailureTold = false;
        return false;
    }
    const platform::ReplaceResult result = WriteWholeLog(s_strFileName);
    g_bFileHoldsLog = result == platform::ReplaceResult::kReplaced;
    if (g_bFileHoldsLog) {
        g_bFailureTold = false;
        return false;
    }
    g_strFailureReason = platform::LastWriteError();
    if (g_bFailureTold)
        return false;
    g_bFailureTold = true;
    g_failureResult = result;
    return true;
}

void CLog::TellLogFileFailure()
{
    // Never a modal box on a thread that logs: the main thread shows it.
    if (!platform::IsMainThread()) {
        platform::PostToMainThread([] { TellLogFileFailure(); });
        return;
    }
    WriteFailure failure;
    {
        std::lock_guard lock(GetMutex());
        failure = {g_failureResult, s_strFileName, g_strFailureReason};
        g_bFailureInExitList = g_bFailureInExitList || IsGatheringFailedSaves();
    }
    ShowWriteFailure(failure);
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
    WriteFailure failure;
    {
        std::lock_guard lock(GetMutex());
        failure.file = bPrompt ? g_strSaveName : s_strFileName;
        failure.result = WriteWholeLog(failure.file);
        const bool bWritten = failure.result == platform::ReplaceResult::kReplaced;
        if (bWritten && failure.file != s_strFileName) {
            s_strFileName = failure.file;
            g_bFailureTold = false;
        }
        if (failure.file == s_strFileName)
            g_bFileHoldsLog = bWritten;
    }
    if (failure.result == platform::ReplaceResult::kReplaced)
        return 1;
    // A save the user asked for is always answered, whatever the log file
    // has told before.
    failure.reason = platform::LastWriteError();
    ShowWriteFailure(failure);
    return 0;
}

bool CLog::AskForFileName()
{
    char file[MAX_PATH], title[MAX_PATH] = "";
    {
        std::lock_guard lock(GetMutex());
        std::snprintf(file, sizeof file, "%s", g_strSaveName.c_str());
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
    // The dialog proposes the chosen file the next time.
    std::lock_guard lock(GetMutex());
    g_strSaveName = file;
    return true;
}

void CLog::TellUnwrittenAtExit()
{
    WriteFailure failure;
    {
        std::lock_guard lock(GetMutex());
        if (!s_bFileLogging || !g_bFailureTold || g_bFailureInExitList)
            return;
        // A pipe or a device stays one: the box at the first failure said
        // all there is, and no line reached the file since.
        if (!platform::SpecialFileReason(platform::fs::ToNativePath(s_strFileName)).empty())
            return;
        // A last try: the file may have become writable since the last line.
        WriteLogFile();
        if (!g_bFailureTold)
            return;
        g_bFailureInExitList = true;
        failure = {g_failureResult, s_strFileName, g_strFailureReason};
    }
    ReportFailedSave(failure.file, failure.reason);
}

void InitLog() { CLog::Init(); }

void LogPrint(const char* pszText, bool bShowOnScreen) { CLog::Print(pszText, bShowOnScreen); }

bool LogPrintOnce(const std::string& key, const char* pszText) { return CLog::PrintOnce(key, pszText); }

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
    {
        std::lock_guard lock(CLog::GetMutex());
        CLogWindow::Destroy();
    }
    // A log file not written since it failed is among the exit's failures.
    CLog::TellUnwrittenAtExit();
}
