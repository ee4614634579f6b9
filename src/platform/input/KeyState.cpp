/*
 * Keeps two tables indexed by virtual-key code: the current down and toggle bits, and the presses
 * gathered until TakeKeyPresses empties them. SetKeyDown feeds both.
 */
#include "platform/input/KeyState.h"

#include <array>
#include <cstring>

namespace platform::input {
namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

std::array<BYTE, 256>& Table()
{
    static std::array<BYTE, 256> table{};
    return table;
}

std::array<BYTE, 256>& Presses()
{
    static std::array<BYTE, 256> presses{};
    return presses;
}

} // namespace

void SetKeyDown(UINT vk, bool bDown)
{
    if (vk == 0 || vk > 255)
        return;
    BYTE& state = Table()[vk];
    // Only a change from up to down counts, so repeated presses do not flip the toggle. From 0x00,
    // press, release, press and release give 0x81, 0x01, 0x80 and 0x00.
    if (bDown && !(state & kDown)) {
        state ^= kToggled;
        Presses()[vk] = kDown;
    }
    state = BYTE(bDown ? (state | kDown) : (state & ~kDown));
}

void TakeKeyPresses(BYTE* pbPresses)
{
    std::memcpy(pbPresses, Presses().data(), 256);
    Presses().fill(0);
}

void ReleaseAllKeys()
{
    // The toggle bits and the gathered presses survive.
    for (BYTE& state : Table())
        state &= BYTE(~kDown);
}

} // namespace platform::input

BOOL GetKeyboardState(BYTE* pbKeyState)
{
    if (!pbKeyState)
        return FALSE;
    std::memcpy(pbKeyState, platform::input::Table().data(), 256);
    return TRUE;
}

SHORT GetKeyState(int nVirtKey)
{
    if (nVirtKey <= 0 || nVirtKey > 255)
        return 0;
    const BYTE state = platform::input::Table()[size_t(nVirtKey)];
    return SHORT((state & 0x80 ? 0x8000 : 0) | (state & 0x01));
}
