// CUserControls: the per-frame poll and the reading of one action.
#include "app/input/UserControls.h"

#include "platform/input/Cursor.h"
#include "platform/input/KeyState.h"
#include "platform/win/WindowMessages.h"
#include "scene/objects/GameObject.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr BYTE kKeyDown = 0x80;
constexpr float kAxisRange = 1000.0f;
// An axis bound to a held or pressed action is "on" past half its travel.
constexpr float kOnThreshold = 0.5f;
// Smaller movements of an axis do not count as activity.
constexpr float kChangeThreshold = 0.2f;
// The camera mode in which the mouse looks around: the cursor stays put.
constexpr int kCameraFreeLook = 0;

bool IsDown(const BYTE* pbKeys, UINT vk) { return (pbKeys[vk] & kKeyDown) != 0; }

bool IsUnit(float f) { return f == -1.0f || f == 0.0f || f == 1.0f; }

LONG AxisOf(const DIJOYSTATE& joy, DWORD nAxis)
{
    const LONG axes[] = {joy.lX, joy.lY, joy.lZ, joy.lRx, joy.lRy, joy.lRz};
    return nAxis < std::size(axes) ? axes[nAxis] : 0;
}

// What a joystick binding reads now: a button or a hat 1 or 0, an axis its
// signed value -1..1. Codes naming inputs the device record has not got
// read 0.
float JoyInput(LONG nCode, float fSign, const DIJOYSTATE& joy)
{
    const DWORD code = DWORD(nCode);
    switch (JoyCodeKind(code)) {
    case JOYCODE_BUTTON: {
        const DWORD button = code & 0xFFFF;
        return button < std::size(joy.rgbButtons) && (joy.rgbButtons[button] & kButtonDown) ? 1.0f : 0.0f;
    }
    case JOYCODE_AXIS: {
        float u = float(AxisOf(joy, code & 0xFFFF)) / kAxisRange;
        if (code & JOYCODE_INVERTED)
            u = -u;
        return fSign * u;
    }
    case JOYCODE_POV: {
        const DWORD hat = (code >> 16) & 0xFF;
        return hat < std::size(joy.rgdwPOV) && WORD(joy.rgdwPOV[hat]) == WORD(code) ? 1.0f : 0.0f;
    }
    default: return 0.0f;
    }
}

bool IsJoyBinding(LONG nCode)
{
    const DWORD kind = JoyCodeKind(DWORD(nCode));
    return kind == JOYCODE_BUTTON || kind == JOYCODE_AXIS || kind == JOYCODE_POV;
}

} // namespace

INPUTFLAGS CUserControls::Poll(float* pfAxes, float fElapsedTime)
{
    const int nFrame = CGameObject::GetFrameCount();
    if (nFrame != m_nLastPollFrame) {
        BYTE keys[256];
        GetKeyboardState(keys);
        TakeKeyPressesSincePoll(keys);
        float axes[kInputAxisCount] = {};
        ReadMouse(axes);
        INPUTFLAGS dwFlags = 0;
        if (IsDown(keys, VK_MBUTTON))
            dwFlags |= INPUT_MIDDLE_BUTTON;
        if (IsDown(keys, VK_RBUTTON) || IsDown(keys, VK_SHIFT))
            dwFlags |= INPUT_RIGHT_BUTTON_OR_SHIFT;
        if (IsDown(keys, VK_TAB))
            dwFlags |= INPUT_LEAVE_TARGET | INPUT_SLOW_MOVE;

        DIJOYSTATE joy;
        const bool bJoystickRead = m_bJoystickActive && ReadJoystick(&joy);
        dwFlags |= EvaluateActions(axes, fElapsedTime, keys, bJoystickRead ? &joy : nullptr);
        std::memcpy(m_PrevKeyState, keys, sizeof keys);
        if (bJoystickRead)
            m_PrevJoyState = joy;

        m_dwCachedFlags = TrackIdle(axes, dwFlags, fElapsedTime);
        std::copy(std::begin(axes), std::end(axes), m_fCachedAxes);
        m_nLastPollFrame = nFrame;
    }
    if (pfAxes)
        std::copy(std::begin(m_fCachedAxes), std::end(m_fCachedAxes), pfAxes);
    return m_dwCachedFlags;
}

void CUserControls::ReadMouse(float* pfAxes)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    pfAxes[3] = float(cursor.x - m_ptAnchor.x);
    pfAxes[4] = float(m_ptAnchor.y - cursor.y);
    pfAxes[5] = float(s_nWheelDelta);
    // While the mouse steers (middle button held, or the camera looking
    // around with it) the cursor goes back to the anchor each frame, so it
    // never reaches the screen's edge.
    const CCamera* pCamera = CCamera::GetMainCamera();
    if ((s_wMouseKeyFlags & MK_MBUTTON) || (pCamera && pCamera->GetMode() == kCameraFreeLook))
        SetCursorPos(m_ptAnchor.x, m_ptAnchor.y);
    else
        m_ptAnchor = cursor;
    s_nWheelAtPoll = s_nWheelDelta;
    s_nWheelDelta = 0;
    s_wPressedAtPoll = s_wPressedSincePoll;
    s_wPressedSincePoll = 0;
}

INPUTFLAGS CUserControls::EvaluateActions(float* pfAxes, float fElapsedTime, const BYTE* pbKeys,
                                          const DIJOYSTATE* pJoy)
{
    // Pairs of analogue actions make the first three axes.
    for (int nAxis = 0; nAxis < 3; ++nAxis) {
        const float fPlus = GetActionValue(2 * nAxis, fElapsedTime, pbKeys, pJoy);
        const float fMinus = GetActionValue(2 * nAxis + 1, fElapsedTime, pbKeys, pJoy);
        pfAxes[nAxis] = fPlus - fMinus;
    }
    static constexpr int kFlagOrder[] = {6, 19, 20, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25};
    INPUTFLAGS dwFlags = 0;
    for (int nAction : kFlagOrder)
        if (GetActionValue(nAction, fElapsedTime, pbKeys, pJoy) != 0)
            dwFlags |= g_InputActions[nAction].dwFlag;
    return dwFlags;
}

void CUserControls::ReleaseEnvelopes()
{
    std::fill(std::begin(m_Settings.m_fEnvelope), std::end(m_Settings.m_fEnvelope), 0.0f);
}

INPUTFLAGS CUserControls::TrackIdle(const float* pfAxes, INPUTFLAGS dwFlags, float fElapsedTime)
{
    // Slow drift adds up against the stored value until it counts.
    bool bChanged = false;
    for (int i = 0; i < kInputAxisCount; ++i) {
        if (std::fabs(pfAxes[i] - m_fChangeAxes[i]) > kChangeThreshold) {
            m_fChangeAxes[i] = pfAxes[i];
            bChanged = true;
        }
    }
    if (dwFlags != m_dwChangeFlags) {
        m_dwChangeFlags = dwFlags;
        bChanged = true;
    }
    if (bChanged) {
        m_fIdleTime = 0;
        if (m_bIdleLatch)
            dwFlags |= INPUT_RESUMED;
        m_bIdleLatch = false;
        return dwFlags;
    }
    m_fIdleTime += fElapsedTime;
    if (m_fIdleTime > kIdleSeconds && !m_bIdleLatch) {
        dwFlags |= INPUT_IDLE;
        m_bIdleLatch = true;
    }
    return dwFlags;
}

float CUserControls::GetActionValue(int nAction, float fElapsedTime, const BYTE* pbKeys, const DIJOYSTATE* pJoy)
{
    const INPUTACTION& action = g_InputActions[nAction];
    const LONG nJoyCode = m_Settings.m_nJoyCode[nAction];
    // A bound joystick input replaces the key while the joystick is read.
    const bool bJoystick = pJoy && IsJoyBinding(nJoyCode);
    if (!bJoystick && !pbKeys)
        return 0;
    float fNow = 0, fBefore = 0;
    if (bJoystick) {
        const float fSigned = JoyInput(nJoyCode, action.fSign, *pJoy);
        const bool bAxis = JoyCodeKind(DWORD(nJoyCode)) == JOYCODE_AXIS;
        if (bAxis && action.reading == ActionReading::Analogue)
            return AnalogueAxisValue(nAction, fSigned, fElapsedTime, pJoy);
        fNow = std::max(fSigned, 0.0f);
        fBefore = std::max(JoyInput(nJoyCode, action.fSign, m_PrevJoyState), 0.0f);
    } else if (action.reading != ActionReading::Analogue) {
        return KeySwitchValue(action.reading, m_Settings.m_wKeyCode[nAction]);
    } else {
        fNow = IsKeyActive(m_Settings.m_wKeyCode[nAction], pbKeys) ? 1.0f : 0.0f;
    }
    switch (action.reading) {
    case ActionReading::Analogue: return Envelope(nAction, fNow >= kOnThreshold, fElapsedTime, true);
    case ActionReading::Held: return fNow >= kOnThreshold ? 1.0f : 0.0f;
    case ActionReading::Pressed: return fNow >= kOnThreshold && fBefore < kOnThreshold ? 1.0f : 0.0f;
    }
    return 0;
}

bool CUserControls::WasTappedBetweenPolls(int nAction) const
{
    if (nAction < 0 || nAction >= kInputActionCount)
        return false;
    const WORD wKey = m_Settings.m_wKeyCode[nAction];
    return IsKeyActive(wKey, m_KeysSincePoll) && !IsKeyActive(wKey, m_PrevKeyState);
}

void CUserControls::TakeKeyPressesSincePoll(const BYTE* pbKeys)
{
    platform::input::TakeKeyPresses(m_KeyPresses);
    for (size_t vk = 0; vk < std::size(m_KeysSincePoll); ++vk)
        m_KeysSincePoll[vk] = BYTE(pbKeys[vk] | m_KeyPresses[vk]);
}

float CUserControls::KeySwitchValue(ActionReading reading, WORD wKey) const
{
    // A key that went down since the last poll counts as down in this one
    // even when it is up again, so a tap shorter than a frame acts once.
    const bool bActive = IsKeyActive(wKey, m_KeysSincePoll);
    if (reading == ActionReading::Held)
        return bActive ? 1.0f : 0.0f;
    const bool bPressedAgain = IsDown(m_KeyPresses, wKey & 0xFF);
    return bActive && (bPressedAgain || !IsKeyActive(wKey, m_PrevKeyState)) ? 1.0f : 0.0f;
}

float CUserControls::AnalogueAxisValue(int nAction, float fSigned, float fElapsedTime, const DIJOYSTATE* pJoy)
{
    DetectStickKind(pJoy);
    if (m_bAnalogueStick)
        return std::max(fSigned, 0.0f);
    // A digital pad's axis is a switch with the keys' envelopes.
    return Envelope(nAction, fSigned > 0, fElapsedTime, false);
}

void CUserControls::DetectStickKind(const DIJOYSTATE* pJoy)
{
    const float fX = float(pJoy->lX) / kAxisRange;
    const float fY = float(pJoy->lY) / kAxisRange;
    if (fX == m_fLastJoyX && fY == m_fLastJoyY)
        return;
    // Only a stick ever stops between -1, 0 and 1; a pad that jumps back
    // to one of them after such a stop is read as a pad again.
    if (!IsUnit(m_fLastJoyX) || !IsUnit(m_fLastJoyY))
        m_bAnalogueStick = true;
    else if ((fX != m_fLastJoyX && IsUnit(fX)) || (fY != m_fLastJoyY && IsUnit(fY)))
        m_bAnalogueStick = false;
    m_fLastJoyX = fX;
    m_fLastJoyY = fY;
}

float CUserControls::Envelope(int nAction, bool bActive, float fElapsedTime, bool bSwitch)
{
    const float fAttack = m_Settings.m_fEnvelopeAttackTime;
    const float fDecay = m_Settings.m_fEnvelopeDecayTime;
    // Without an attack time keys and buttons are plain switches; the
    // envelope's value is kept for when the time comes back.
    if (bSwitch && !(fAttack > 0))
        return bActive ? 1.0f : 0.0f;
    float& fValue = m_Settings.m_fEnvelope[nAction];
    if (bActive)
        fValue = fAttack > 0 ? std::min(1.0f, fValue + fElapsedTime / fAttack) : 1.0f;
    else
        fValue = fDecay > 0 ? std::max(0.0f, fValue - fElapsedTime / fDecay) : 0.0f;
    return fValue;
}

bool CUserControls::IsKeyActive(WORD wCode, const BYTE* pbKeys) const
{
    if (wCode == 0)
        return false;
    // Exactly the modifiers of the code: Up arrow does not match while
    // Shift is held, so Shift + Up arrow can mean something else.
    return IsDown(pbKeys, wCode & 0xFF) && IsDown(pbKeys, VK_SHIFT) == bool(wCode & KEYCODE_SHIFT) &&
           IsDown(pbKeys, VK_CONTROL) == bool(wCode & KEYCODE_CTRL) &&
           IsDown(pbKeys, VK_MENU) == bool(wCode & KEYCODE_ALT);
}
