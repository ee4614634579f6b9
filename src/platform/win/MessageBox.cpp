/*
 * Answers each box from a Qt dialog, a queue of prepared answers or a default, and keeps a record
 * of it. MessageBox starts from the default, lets scripted mode replace it with the next queued
 * answer, reports the text, then shows a dialog only when unscripted and a QApplication exists.
 * The settings, queue and history live in one process-wide state. Its mutex is not recursive, so
 * it is released before the sink or a dialog runs.
 */
#include "platform/win/MessageBox.h"
#include "platform/fs/NativeName.h"
#include "platform/win/MessageBoxShowing.h"
#include "platform/win/ShownText.h"

#include <QApplication>
#include <QMessageBox>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace platform {
namespace {

struct MessageBoxState {
    std::mutex mutex;
    bool scripted = false;
    // Boxes shown, one inside another's loop when a box's owner asks again.
    int showing = 0;
    // Taken from the front, one per scripted box; an answer is not checked against the buttons
    // that box offers.
    std::deque<int> answers;
    std::vector<MessageBoxRecord> history;
    int beeps = 0;
    std::function<void(const std::string&)> logSink;
};

MessageBoxState& BoxState()
{
    static MessageBoxState state;
    return state;
}

QMessageBox::StandardButtons ButtonsFor(UINT type)
{
    // The low four bits choose the buttons: MB_YESNO with MB_ICONQUESTION is 0x24, and 0x24 & 0xF
    // leaves 4. Unlisted values get a lone OK.
    switch (type & 0xF) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconFor(UINT type)
{
    // The next four bits choose the icon: 0x40030 (topmost warning) leaves 0x30.
    switch (type & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int AnswerFromButton(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}

int ShowWithQt(const char* text, const char* caption, UINT type)
{
    const QMessageBox::StandardButtons buttons = ButtonsFor(type);
    QMessageBox box(IconFor(type), ShownText(caption), ShownText(text), buttons);
    // Return answers with the first button, as the platform's boxes do;
    // named, since no button of a dialog becomes its default on its own.
    box.setDefaultButton(buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok);
    // Named for the window system, as a box among the program's windows: a
    // session or a test that drives the program tells boxes apart by it.
    box.setWindowRole("MessageBox");
    // exec runs a nested loop, and code called from it must already see the box as showing. With a
    // second box inside, the count goes 1, 2, 1, 0, so it stays above zero until the outer one
    // closes.
    ++BoxState().showing;
    const int button = box.exec();
    --BoxState().showing;
    return AnswerFromButton(button);
}

bool CanShowWindows()
{
    // A plain QCoreApplication, or none at all, gives null here.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

bool IsMessageBoxShowing() { return BoxState().showing > 0; }

void MessageBoxService::SetScripted(bool scripted)
{
    std::lock_guard lock(BoxState().mutex);
    BoxState().scripted = scripted;
    // Switching either way drops leftover answers, so queue them after this call.
    BoxState().answers.clear();
}

bool MessageBoxService::IsScripted()
{
    std::lock_guard lock(BoxState().mutex);
    return BoxState().scripted;
}

void MessageBoxService::QueueAnswer(int answer)
{
    std::lock_guard lock(BoxState().mutex);
    BoxState().answers.push_back(answer);
}

const std::vector<MessageBoxRecord>& MessageBoxService::History()
{
    // The live vector, not a copy: a later box may move its records, so keep no iterators across
    // one.
    return BoxState().history;
}

void MessageBoxService::ClearHistory()
{
    std::lock_guard lock(BoxState().mutex);
    BoxState().history.clear();
    BoxState().beeps = 0;
}

int MessageBoxService::BeepCount()
{
    std::lock_guard lock(BoxState().mutex);
    return BoxState().beeps;
}

// An empty function brings back standard error.
void MessageBoxService::SetLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(BoxState().mutex);
    BoxState().logSink = std::move(sink);
}

int MessageBoxService::DefaultAnswer(UINT type)
{
    switch (type & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

} // namespace platform

int MessageBox(HWND, const char* text, const char* caption, UINT type)
{
    using platform::MessageBoxService;
    auto& state = platform::BoxState();
    // A null pointer would be undefined behaviour in the string building below.
    text = text ? text : "";
    caption = caption ? caption : "";

    std::function<void(const std::string&)> sink;
    int answer = MessageBoxService::DefaultAnswer(type);
    bool scripted;
    {
        std::lock_guard lock(state.mutex);
        // Copied so that it can be called after unlocking; a sink that comes back into this
        // service would otherwise deadlock.
        sink = state.logSink;
        scripted = state.scripted;
        if (scripted && !state.answers.empty()) {
            answer = state.answers.front();
            state.answers.pop_front();
        }
    }

    // Reported before the box opens, so the line is out while the user still decides.
    std::string line = std::string("Message box \"") + caption + "\": " + text;
    if (sink)
        sink(line);
    else
        std::fprintf(stderr, "%s\n", platform::fs::ToNativeText(line).c_str());

    if (!scripted && platform::CanShowWindows())
        answer = platform::ShowWithQt(text, caption, type);

    // Recorded once answered, so a box opened inside another's loop comes before it in the
    // history.
    std::lock_guard lock(state.mutex);
    state.history.push_back({text, caption, type, answer});
    return answer;
}

namespace platform {

bool ScriptMessageBoxesFromEnvironment()
{
    const char* answers = std::getenv("BRELMORA_SCRIPTED_ANSWERS");
    if (!answers)
        return false;
    // Must precede the queueing, since it empties the queue. A variable that is set but empty
    // still switches the mode on.
    MessageBoxService::SetScripted(true);
    std::string list = answers;
    size_t start = 0;
    // A start equal to the size is still valid for find and substr: "yes," gives "yes", then an
    // empty word that queues nothing.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        std::string word = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (char& c : word)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // Words are not trimmed and unknown ones are skipped, so "yes, no" queues only IDYES.
        if (word == "yes") MessageBoxService::QueueAnswer(IDYES);
        else if (word == "no") MessageBoxService::QueueAnswer(IDNO);
        else if (word == "cancel") MessageBoxService::QueueAnswer(IDCANCEL);
        else if (word == "ok") MessageBoxService::QueueAnswer(IDOK);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

} // namespace platform

BOOL MessageBeep(UINT)
{
    {
        // The inner scope frees the mutex before IsScripted locks it again.
        std::lock_guard lock(platform::BoxState().mutex);
        ++platform::BoxState().beeps;
    }
    if (!platform::MessageBoxService::IsScripted() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
    return TRUE;
}
