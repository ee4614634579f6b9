// The input devices: keyboard, mouse and joystick read once a frame into six
// axes and a word of input flags, which every reader of the frame shares.
//
// First version: the object the application owns and polls, answering no
// axis movement and no flags, and the mouse messages it is handed; the
// devices themselves and the action table come with the input work.
#pragma once

#include "platform/win/WinTypes.h"

using INPUTFLAGS = DWORD;

class CUserControls {
public:
    static constexpr int kAxisCount = 6;

    explicit CUserControls(HWND hWnd);
    ~CUserControls();
    CUserControls(const CUserControls&) = delete;
    CUserControls& operator=(const CUserControls&) = delete;

    // Fills the six axes and returns the flags of this frame.
    INPUTFLAGS Poll(float* pfAxes, float fElapsedTime);
    void SetJoystickActive(bool bActive) { m_bJoystickActive = bActive; }
    bool IsJoystickActive() const { return m_bJoystickActive; }
    void PlayForceFeedback(float) {}

    static LRESULT OnMouseMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static CUserControls* Get() { return s_pUserControls; }

private:
    HWND m_hWnd;
    bool m_bJoystickActive = false;

    static CUserControls* s_pUserControls;
};
