// The program's one input-device service: the keyboard through the key
// state, the mouse through the cursor and the main window's mouse messages,
// and at most one joystick with an optional force-feedback effect. Once per
// frame Poll turns them into six axes and the INPUTFLAGS word, which every
// reader of that frame shares. The bindings live in "UserControls.xml",
// read at construction and written at destruction.
//
// Main thread only.
#pragma once

#include "app/input/ControlSettings.h"
#include "platform/input/JoystickState.h"

#include <memory>
#include <string>

namespace platform::input {
class ForceFeedbackEffect;
class Joystick;
class JoystickSubsystem;
} // namespace platform::input

class CUserControls {
public:
    static constexpr const char* kFileName = "UserControls.xml";
    static constexpr int kAxisCount = kInputAxisCount;
    // Nothing changed for this long: the idle flag.
    static constexpr float kIdleSeconds = 180.0f;

    // The single object, made on the first call with the main window.
    static CUserControls* Create(HWND hWnd);
    // Null before Create and after the object is deleted.
    static CUserControls* GetUserControls() { return s_pUserControls; }
    // The main window passes every mouse message here; always 0.
    static LRESULT OnMouseMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // A command the user gave (a menu, an accelerator, a dialog that starts
    // or changes a race or the scene): the user is there, as a mouse
    // message says, so the idle clock starts again.
    static void OnUserCommand();
    // The MK_ bits and the client position of the last mouse message.
    static WPARAM GetMouseKeyFlags() { return s_wMouseKeyFlags; }
    static POINT GetMousePosition() { return s_ptMouse; }
    // For readers that look once a frame: the MK_ bits of the last mouse
    // message with every button pressed since the frame's poll before it,
    // so a click that is over before the frame still counts.
    static WPARAM GetFrameMouseKeyFlags() { return s_wMouseKeyFlags | s_wPressedAtPoll; }
    // Wheel units (120 a notch, forward positive) since the last poll.
    static int GetWheelDelta() { return s_nWheelDelta; }
    // The wheel units the frame's poll read and those since, which start
    // again from 0: for a reader of its own (the photo viewer).
    static int TakeWheelDelta()
    {
        const int n = s_nWheelAtPoll + s_nWheelDelta;
        s_nWheelAtPoll = 0;
        s_nWheelDelta = 0;
        return n;
    }

    // The text of a key code, modifiers first ("Ctrl + ", "Alt + ",
    // "Shift + "), into pszText (room for 64); false for a key without a
    // name, which binds nothing.
    static bool GetKeyName(WORD wCode, char* pszText);
    // The code of the first named key held now, with the modifiers held,
    // and its text; 0 when none.
    static WORD CaptureKey(char* pszText);
    // "Button 6", "X rot", "POV hat[0] 90 degrees"; empty when unbound.
    static void GetJoystickText(LONG nCode, char* pszText, int nSize);

    explicit CUserControls(HWND hWnd);
    ~CUserControls();
    CUserControls(const CUserControls&) = delete;
    CUserControls& operator=(const CUserControls&) = delete;

    // Fills pfAxes[6]: 0 Accelerator - Brake, 1 Steer right - Steer left,
    // 2 Lean forward - Lean back, 3 mouse pixels right and 4 up since the
    // last poll, 5 the wheel. Every call in one frame (by the scene-object
    // frame counter) gives the first call's result.
    INPUTFLAGS Poll(float* pfAxes, float fElapsedTime);
    // The action's key went down after the poll before the last one and was
    // up again at the last: a tap shorter than a frame, which the analogue
    // axes do not see. For a reader that takes an axis as a button.
    bool WasTappedBetweenPolls(int nAction) const;
    // Every action's envelope back to 0: a key held or let go just before
    // rises from nothing again.
    void ReleaseEnvelopes();

    // Finds and opens the joystick and its effect; the window is the one
    // the joystick is meant for while it is open.
    void CreateDevices(HWND hWnd);
    void ReleaseDevices();
    // On only when a joystick is open; switching on forgets its last state.
    void SetJoystickActive(bool bActive);
    bool IsJoystickActive() const { return m_bJoystickActive; }
    bool HasJoystick() const { return m_pJoystick != nullptr; }
    // The open joystick can play force-feedback effects.
    bool HasForceFeedbackJoystick() const;
    bool HasForceFeedbackEffect() const { return m_pEffect != nullptr; }
    // Plays the effect once; only a positive intensity's existence matters.
    void PlayForceFeedback(float fIntensity);
    // False without a joystick or when it could not be read; an unplugged
    // joystick also switches the joystick off and says so.
    bool ReadJoystick(DIJOYSTATE* pState);

    CControlSettings* GetSettings() { return &m_Settings; }
    CControlSettings* GetBackupSettings() { return &m_BackupSettings; }

private:
    static CUserControls* s_pUserControls;
    static WPARAM s_wMouseKeyFlags;
    static POINT s_ptMouse;
    static int s_nWheelDelta;
    static int s_nWheelAtPoll;
    // MK_ bits of the buttons pressed since the last poll, and those the
    // last poll took.
    static WPARAM s_wPressedSincePoll;
    static WPARAM s_wPressedAtPoll;

    void PlaceCursorAnchor();
    void OnMouse(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void CreateEffect();
    void ReadMouse(float* pfAxes);
    INPUTFLAGS EvaluateActions(float* pfAxes, float fElapsedTime, const BYTE* pbKeys, const DIJOYSTATE* pJoy);
    INPUTFLAGS TrackIdle(const float* pfAxes, INPUTFLAGS dwFlags, float fElapsedTime);
    float GetActionValue(int nAction, float fElapsedTime, const BYTE* pbKeys, const DIJOYSTATE* pJoy);
    float AnalogueAxisValue(int nAction, float fSigned, float fElapsedTime, const DIJOYSTATE* pJoy);
    // bSwitch: a key, button or hat, which a zero attack time makes a
    // plain switch.
    float Envelope(int nAction, bool bActive, float fElapsedTime, bool bSwitch);
    void DetectStickKind(const DIJOYSTATE* pJoy);
    bool IsKeyActive(WORD wCode, const BYTE* pbKeys) const;
    // Fills the presses and the keys seen since the last poll.
    void TakeKeyPressesSincePoll(const BYTE* pbKeys);
    // A held or pressed action's value from its key.
    float KeySwitchValue(ActionReading reading, WORD wKey) const;

    HWND m_hWnd;
    std::unique_ptr<platform::input::JoystickSubsystem> m_pJoystickSubsystem;
    std::unique_ptr<platform::input::Joystick> m_pJoystick;
    std::unique_ptr<platform::input::ForceFeedbackEffect> m_pEffect;
    DIJOYSTATE m_PrevJoyState{};
    BYTE m_PrevKeyState[256] = {};
    // Of this poll: the keys that went down since the last one, and those
    // together with the keys down now.
    BYTE m_KeyPresses[256] = {};
    BYTE m_KeysSincePoll[256] = {};
    POINT m_ptAnchor{0, 0};
    bool m_bJoystickActive = false;
    CControlSettings m_Settings;
    CControlSettings m_BackupSettings;
    // What the file held when it was read (the defaults when it could not
    // be): the file is written at the end only when the controls differ,
    // so a run that changed none leaves it as it was.
    CControlSettings m_ReadSettings;
    // The file was read: one that is missing is written with the defaults.
    bool m_bFileRead = false;
    // The file is there but could not be read (too large, no file to read,
    // damaged, another program's) or is under another root element: it is
    // never written over, and the controls the user set are told lost.
    bool m_bKeepFile = false;
    // Why it could not be read, when the reader knows; empty otherwise.
    std::string m_strKeptReason;
    float m_fIdleTime = 0;
    float m_fChangeAxes[kInputAxisCount] = {};
    INPUTFLAGS m_dwChangeFlags = 0;
    bool m_bIdleLatch = false;
    int m_nLastPollFrame = -1;
    float m_fCachedAxes[kInputAxisCount] = {};
    INPUTFLAGS m_dwCachedFlags = 0;
    float m_fLastJoyX = 0;
    float m_fLastJoyY = 0;
    bool m_bAnalogueStick = true;
};
