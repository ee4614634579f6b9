// Keyboard accelerators: tables of keys that stand for commands.
//
// Offers: tables made from entries or from a registered table by resource
// id; translating a key message through a table into the window's
// WM_COMMAND (high word 1), with the modifiers read from the key state;
// character entries matched against WM_CHAR. The filter through which the
// message loop sees key messages before their window does: Qt delivers
// input inside the loop's pump, so the loop's translation step runs there.
// Does not offer: WM_SYSCOMMAND accelerators, menu highlighting, tables
// copied back out.
#pragma once

#include "platform/win/WindowMessages.h"

#include <functional>

struct HACCEL__;
using HACCEL = HACCEL__*;

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSCHAR = 0x0106;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

HACCEL CreateAcceleratorTable(const ACCEL* pEntries, int nCount);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// The table registered under the id; null when there is none.
HACCEL LoadAccelerators(HINSTANCE__* hInstance, int nResourceId);
// 1 when the message was a key of the table: the window got its command.
int TranslateAccelerator(HWND hWnd, HACCEL hAccel, MSG* pMsg);

constexpr WPARAM MAKEWPARAM(int low, int high) { return WPARAM(DWORD(WORD(low)) | (DWORD(WORD(high)) << 16)); }

namespace platform {

void RegisterAcceleratorTable(int nResourceId, const ACCEL* pEntries, int nCount);

// The filter returns true for a message it handled; the window then does
// not get it. An empty function removes the filter.
using KeyMessageFilter = std::function<bool(MSG*)>;
void SetKeyMessageFilter(KeyMessageFilter filter);
// What the windows call for each key and character message.
bool FilterKeyMessage(MSG* pMsg);

} // namespace platform
