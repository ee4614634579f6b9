#include "platform/win/FileDialog.h"

#include "platform/win/Window.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include <cstring>
#include <deque>
#include <filesystem>

namespace platform {
namespace {

struct FileDialogState {
    bool scripted = false;
    std::deque<std::optional<std::string>> answers;
    std::vector<FileDialogRecord> history;
};

FileDialogState& State()
{
    static FileDialogState state;
    return state;
}

// "Text (*.txt)\0*.txt\0\0" becomes Qt's "Text (*.txt) (*.txt)".
QString QtFilter(const char* filter)
{
    QStringList parts;
    while (filter && *filter) {
        const char* pattern = filter + std::strlen(filter) + 1;
        if (!*pattern)
            break;
        parts << QString::fromLatin1(filter) + " (" + QString::fromLatin1(pattern).replace(';', ' ') + ")";
        filter = pattern + std::strlen(pattern) + 1;
    }
    return parts.join(";;");
}

enum class DialogKind { kOpen, kSave };

std::optional<std::string> AskWithQt(const OPENFILENAME& ofn, DialogKind kind)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    QWidget* owner = WidgetFromHandle(ofn.hwndOwner);
    QString title = QString::fromLatin1(ofn.lpstrTitle ? ofn.lpstrTitle : "");
    QString proposed = QString::fromLatin1(ofn.lpstrFile ? ofn.lpstrFile : "");
    QString chosen;
    if (kind == DialogKind::kOpen) {
        // Qt's open dialog only ever returns a file that exists.
        chosen = QFileDialog::getOpenFileName(owner, title, proposed, QtFilter(ofn.lpstrFilter));
    } else {
        QFileDialog::Options options;
        if (!(ofn.Flags & OFN_OVERWRITEPROMPT))
            options |= QFileDialog::DontConfirmOverwrite;
        chosen = QFileDialog::getSaveFileName(owner, title, proposed, QtFilter(ofn.lpstrFilter), nullptr, options);
    }
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

void CopyOut(const std::string& text, char* buffer, DWORD size)
{
    if (!buffer || size == 0)
        return;
    size_t count = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

} // namespace

void FileDialogService::SetScripted(bool scripted)
{
    State().scripted = scripted;
    State().answers.clear();
}

bool FileDialogService::IsScripted() { return State().scripted; }

void FileDialogService::QueueAnswer(std::optional<std::string> path) { State().answers.push_back(std::move(path)); }

const std::vector<FileDialogRecord>& FileDialogService::History() { return State().history; }

void FileDialogService::ClearHistory() { State().history.clear(); }

} // namespace platform

namespace platform {
namespace {

BOOL RunFileDialog(OPENFILENAME* ofn, DialogKind kind)
{
    std::optional<std::string> answer;
    if (State().scripted) {
        if (!State().answers.empty()) {
            answer = State().answers.front();
            State().answers.pop_front();
        }
    } else {
        answer = AskWithQt(*ofn, kind);
    }
    State().history.push_back({ofn->lpstrTitle ? ofn->lpstrTitle : "", ofn->lpstrFile ? ofn->lpstrFile : "",
                               answer.value_or("")});
    if (!answer)
        return FALSE;
    std::filesystem::path path(*answer);
    if (!path.has_extension() && ofn->lpstrDefExt && *ofn->lpstrDefExt)
        path += std::string(".") + ofn->lpstrDefExt;
    CopyOut(path.string(), ofn->lpstrFile, ofn->nMaxFile);
    CopyOut(path.filename().string(), ofn->lpstrFileTitle, ofn->nMaxFileTitle);
    return TRUE;
}

} // namespace
} // namespace platform

BOOL GetOpenFileName(OPENFILENAME* ofn) { return platform::RunFileDialog(ofn, platform::DialogKind::kOpen); }

BOOL GetSaveFileName(OPENFILENAME* ofn) { return platform::RunFileDialog(ofn, platform::DialogKind::kSave); }
