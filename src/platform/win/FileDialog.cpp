#include "platform/win/FileDialog.h"

#include "platform/fs/NativeName.h"
#include "platform/fs/Path.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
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

FileDialogState& DialogState()
{
    static FileDialogState state;
    return state;
}

// The program names files its own way ("Scenes\\town.mob", any case); the
// dialog and the file system see the name it stands for here.
std::string ToDialogName(const char* programName)
{
    return programName && *programName ? fs::ToNativePath(programName) : std::string();
}

enum class DialogKind { kOpen, kSave };

// The list of files shows each file's size, type and date whole ("974
// bytes", "XML Document" were cut to "974...tes", "XML...ent"); the name
// takes the width left. Only Qt's own dialog has the list: a desktop's own
// dialog is left as it is.
class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QFileDialog* pDialog) : QObject(pDialog) { pDialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::Show)
            return false;
        auto* list = pWatched->findChild<QTreeView*>("treeView");
        QHeaderView* header = list ? list->header() : nullptr;
        if (!header || header->count() < 2)
            return false;
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        return false;
    }
};

void FitColumnsOnShow(QFileDialog* pDialog) { new ColumnFitter(pDialog); }

std::optional<std::string> AskWithQt(const OPENFILENAME& ofn, DialogKind kind, const std::string& proposedName)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    QWidget* owner = WidgetFromHandle(ofn.hwndOwner);
    QString title = ShownText(ofn.lpstrTitle);
    // A name written in the code page is shown by its letters, which the
    // answer takes back to the same file.
    QString proposed = QString::fromStdString(fs::ToShowableNativeName(proposedName));
    QString filter = QString::fromStdString(FileDialogFilter(ofn.lpstrFilter));
    QFileDialog dialog(owner, title, proposed, filter);
    if (kind == DialogKind::kOpen) {
        // Qt's open dialog only ever returns a file that exists.
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // The question about a file that exists comes after the answer, for
        // every way of naming it.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    FitColumnsOnShow(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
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

std::string FileDialogFilter(const char* filter)
{
    std::string shown;
    while (filter && *filter) {
        const char* pattern = filter + std::strlen(filter) + 1;
        if (!*pattern)
            break;
        std::string description = filter;
        std::string patterns = std::string("(") + pattern + ")";
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        const bool named = description.size() >= patterns.size()
            && description.compare(description.size() - patterns.size(), patterns.size(), patterns) == 0;
        shown += (shown.empty() ? "" : ";;") + (named ? description : description + " " + patterns);
        filter = pattern + std::strlen(pattern) + 1;
    }
    return shown;
}

void FileDialogService::SetScripted(bool scripted)
{
    DialogState().scripted = scripted;
    DialogState().answers.clear();
}

bool FileDialogService::IsScripted() { return DialogState().scripted; }

void FileDialogService::QueueAnswer(std::optional<std::string> path)
{
    DialogState().answers.push_back(std::move(path));
}

const std::vector<FileDialogRecord>& FileDialogService::History() { return DialogState().history; }

void FileDialogService::ClearHistory() { DialogState().history.clear(); }

} // namespace platform

namespace platform {
namespace {

std::optional<std::string> AskOnce(const OPENFILENAME& ofn, DialogKind kind, const std::string& proposed)
{
    std::optional<std::string> answer;
    if (DialogState().scripted) {
        if (!DialogState().answers.empty()) {
            answer = DialogState().answers.front();
            DialogState().answers.pop_front();
        }
    } else {
        answer = AskWithQt(ofn, kind, proposed);
    }
    DialogState().history.push_back({ofn.lpstrTitle ? ofn.lpstrTitle : "", proposed, answer.value_or("")});
    return answer;
}

// The chosen name as the program will use it: its own path conversion and
// the default extension.
std::filesystem::path ChosenPath(std::string answer, const OPENFILENAME& ofn)
{
    std::replace(answer.begin(), answer.end(), '\\', '/');
    std::filesystem::path path(answer);
    if (!path.has_extension() && ofn.lpstrDefExt && *ofn.lpstrDefExt)
        path += std::string(".") + ofn.lpstrDefExt;
    return ToDialogName(path.string().c_str());
}

// The program's form of a name the dialog gave and HeldByTheProgram let
// through.
std::string ProgramForm(const std::string& nativeName)
{
    std::string program;
    return fs::ToProgramName(nativeName, &program) ? program : nativeName;
}

bool MayReplace(const std::filesystem::path& path, const OPENFILENAME& ofn)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return true;
    const std::string text = ProgramForm(path.filename().string()) + " already exists.\nDo you want to replace it?";
    return MessageBox(ofn.hwndOwner, text.c_str(), "Confirm Save As", MB_YESNO | MB_ICONWARNING) == IDYES;
}

// A name longer than the caller's buffer would be cut to the name of
// another file: it is refused, named, and another asked for.
bool FitsTheProgram(const std::string& programPath, const OPENFILENAME& ofn)
{
    if (programPath.size() < ofn.nMaxFile)
        return true;
    const std::string text = programPath + "\n\nThis path is longer than the " + std::to_string(ofn.nMaxFile - 1) +
                             " characters the program takes here.\nChoose a shorter one.";
    MessageBox(ofn.hwndOwner, text.c_str(), ofn.lpstrTitle ? ofn.lpstrTitle : "", MB_OK | MB_ICONWARNING);
    return false;
}

// A name the program's code page cannot hold would name another file once
// it is the program's: it is refused, with the reason, and another asked for.
bool HeldByTheProgram(const std::string& answer, const OPENFILENAME& ofn)
{
    std::string program, reason;
    if (fs::ToProgramName(answer, &program, &reason))
        return true;
    const std::string text = fs::ShownNativeName(answer) + "\n\nThis name cannot be used: " + reason +
                             ".\nChoose another.";
    MessageBox(ofn.hwndOwner, text.c_str(), ofn.lpstrTitle ? ofn.lpstrTitle : "", MB_OK | MB_ICONWARNING);
    return false;
}

BOOL RunFileDialog(OPENFILENAME* ofn, DialogKind kind)
{
    std::string proposed = ToDialogName(ofn->lpstrFile);
    for (;;) {
        const std::optional<std::string> asked = AskOnce(*ofn, kind, proposed);
        if (!asked)
            return FALSE;
        // The dialog answers with a whole path, which may pass through a
        // working folder the program can only name as "here".
        const std::string answer = fs::HeldNativePath(*asked);
        if (!HeldByTheProgram(answer, *ofn))
            continue;
        const std::filesystem::path path = ChosenPath(ProgramForm(answer), *ofn);
        const std::string program = ProgramForm(path.string());
        // No to the question asks for another name, as the dialog would.
        if (!FitsTheProgram(program, *ofn) ||
            (kind == DialogKind::kSave && (ofn->Flags & OFN_OVERWRITEPROMPT) && !MayReplace(path, *ofn))) {
            proposed = path.string();
            continue;
        }
        CopyOut(program, ofn->lpstrFile, ofn->nMaxFile);
        CopyOut(ProgramForm(path.filename().string()), ofn->lpstrFileTitle, ofn->nMaxFileTitle);
        return TRUE;
    }
}

} // namespace
} // namespace platform

BOOL GetOpenFileName(OPENFILENAME* ofn) { return platform::RunFileDialog(ofn, platform::DialogKind::kOpen); }

BOOL GetSaveFileName(OPENFILENAME* ofn) { return platform::RunFileDialog(ofn, platform::DialogKind::kSave); }
