// Message boxes.
//
// Offers: MessageBeep; MessageBox with the program's button and answer codes; every box is
// written to the log sink (the log installs itself there); a scripted mode for
// tests, which answers from a queue instead of showing anything and keeps a
// history of the boxes asked for.
// Does not offer: icons beyond the caption and text, owner-modal stacking.
#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONSTOP = MB_ICONERROR;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_TOPMOST = 0x40000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr UINT MB_ICONHAND = MB_ICONERROR;

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// The system sound of that kind; scripted mode only counts it.
BOOL MessageBeep(UINT type);

namespace platform {

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0;
};

class MessageBoxService {
public:
    // In scripted mode nothing is shown: each box takes the next queued answer,
    // or the box's first button when the queue is empty.
    static void SetScripted(bool scripted);
    static bool IsScripted();
    static void QueueAnswer(int answer);
    static const std::vector<MessageBoxRecord>& History();
    // Also clears the beeps.
    static void ClearHistory();
    static int BeepCount();

    // Where each box is reported as a line of text; standard error until the
    // log takes over.
    static void SetLogSink(std::function<void(const std::string&)> sink);

    // The button a box answers with when nobody is asked.
    static int DefaultAnswer(UINT type);
};

} // namespace platform

namespace platform {

// Test seam for tests that run the whole program: BRELMORA_SCRIPTED_ANSWERS
// ("yes,no,ok,cancel", in the order the boxes come) switches the scripted
// mode on and queues those answers. Returns whether it did.
bool ScriptMessageBoxesFromEnvironment();

} // namespace platform
