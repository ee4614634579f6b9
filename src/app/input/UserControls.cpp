#include "app/input/UserControls.h"

#include "app/log/Log.h"
#include "app/services/SaveFailures.h"
#include "app/services/UnreadFileKept.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/input/Input.h"
#include "platform/input/KeyState.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The one effect the program plays: a short sideways shake.
constexpr LONG kEffectDirection = 9000;
constexpr DWORD kEffectMicroseconds = 100000;
constexpr DWORD kFullScale = 10000;

// The MK_ bit of the button a message presses; 0 for other messages.
WPARAM PressedButton(UINT uMsg)
{
    switch (uMsg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return MK_LBUTTON;
    case WM_RBUTTONDOWN: return MK_RBUTTON;
    case WM_MBUTTONDOWN: return MK_MBUTTON;
    default: return 0;
    }
}

} // namespace

CUserControls* CUserControls::s_pUserControls = nullptr;
WPARAM CUserControls::s_wMouseKeyFlags = 0;
POINT CUserControls::s_ptMouse{0, 0};
int CUserControls::s_nWheelDelta = 0;
int CUserControls::s_nWheelAtPoll = 0;
WPARAM CUserControls::s_wPressedSincePoll = 0;
WPARAM CUserControls::s_wPressedAtPoll = 0;

CUserControls* CUserControls::Create(HWND hWnd)
{
    if (!s_pUserControls)
        new CUserControls(hWnd);
    return s_pUserControls;
}

CUserControls::CUserControls(HWND hWnd) : m_hWnd(hWnd)
{
    s_pUserControls = this;
    // A file that is there but cannot be read, or another program's under
    // another root, may hold the user's bindings: neither the defaults
    // standing in for it nor the controls set this run are saved over it.
    bool bForeignRoot = false;
    const bool bRead = SUCCEEDED(m_Settings.Load(kFileName, &bForeignRoot));
    m_ReadSettings = m_Settings;
    m_bKeepFile = bForeignRoot || (!bRead && platform::fs::IsFileThere(kFileName));
    m_strKeptReason = bRead ? "" : WhyNotReadWhole(kFileName, platform::fs::FileKind::kXml);
    // The reading said why the file was not read, once; the exit says it
    // kept the file, if the run changed the controls.
    m_bFileRead = bRead;
    PlaceCursorAnchor();
    s_nWheelDelta = s_nWheelAtPoll = 0;
    s_wPressedSincePoll = s_wPressedAtPoll = 0;
    // Presses from before the controls existed belong to no poll.
    BYTE presses[256];
    platform::input::TakeKeyPresses(presses);

    m_pJoystickSubsystem = std::make_unique<platform::input::JoystickSubsystem>();
    if (!m_pJoystickSubsystem->IsReady()) {
        m_pJoystickSubsystem.reset();
        LogPrint("ERROR: DirectInput initialization failed.");
        return;
    }
    LogPrint("DirectInput initialized successfully.");
    CreateDevices(hWnd);
    SetJoystickActive(HasJoystick());
}

CUserControls::~CUserControls()
{
    const bool bChanged = !m_Settings.SameStoredValues(m_ReadSettings);
    if (m_bKeepFile) {
        if (bChanged)
            TellUnreadFileKept(kFileName, m_strKeptReason);
    } else if (!m_bFileRead || bChanged) {
        if (FAILED(m_Settings.Save(kFileName)))
            ReportFailedSave(kFileName);
    }
    ReleaseDevices();
    m_pJoystickSubsystem.reset();
    s_pUserControls = nullptr;
}

void CUserControls::PlaceCursorAnchor()
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    m_ptAnchor = POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    ClientToScreen(m_hWnd, &m_ptAnchor);
    SetCursorPos(m_ptAnchor.x, m_ptAnchor.y);
}

void CUserControls::CreateDevices(HWND hWnd)
{
    // The window would own the joystick exclusively; every window of ours
    // reads it alike here.
    (void)hWnd;
    if (!m_pJoystickSubsystem)
        return;
    m_pJoystick = platform::input::Joystick::OpenFirst();
    if (!m_pJoystick) {
        LogPrint("No joystick detected.");
        return;
    }
    LogPrint("Joystick detected.");
    if (m_pJoystick->HasForceFeedback() && (m_Settings.m_dwFlags & CControlSettings::kFlagForceFeedback)) {
        LogPrint("Joystick force-feedback detected.");
        CreateEffect();
    }
}

bool CUserControls::HasForceFeedbackJoystick() const
{
    return m_pJoystick && m_pJoystick->HasForceFeedback();
}

void CUserControls::CreateEffect()
{
    // The gain the user set scales the whole effect.
    const float fGain = std::clamp(m_Settings.m_fForceFeedbackGain, 0.0f, 1.0f);
    PERIODICEFFECT effect{};
    effect.lDirection = kEffectDirection;
    effect.dwDuration = kEffectMicroseconds;
    effect.dwGain = DWORD(fGain * kFullScale);
    effect.dwMagnitude = kFullScale;
    effect.dwPeriod = kEffectMicroseconds;
    m_pEffect = platform::input::ForceFeedbackEffect::CreatePeriodic(*m_pJoystick, effect);
}

void CUserControls::ReleaseDevices()
{
    // The effect lives on the joystick: it goes first.
    m_pEffect.reset();
    m_pJoystick.reset();
}

void CUserControls::SetJoystickActive(bool bActive)
{
    if (!bActive) {
        m_bJoystickActive = false;
        return;
    }
    if (!m_pJoystick)
        return;
    // At rest: nothing counts as pressed before the first reading.
    std::memset(&m_PrevJoyState, 0, sizeof m_PrevJoyState);
    std::fill(std::begin(m_PrevJoyState.rgdwPOV), std::end(m_PrevJoyState.rgdwPOV), kPovCentred);
    m_bJoystickActive = true;
}

void CUserControls::PlayForceFeedback(float fIntensity)
{
    (void)fIntensity;
    if (m_pEffect)
        m_pEffect->Start(1);
}

bool CUserControls::ReadJoystick(DIJOYSTATE* pState)
{
    if (!m_pJoystick)
        return false;
    if (m_pJoystick->Poll() == DIERR_UNPLUGGED) {
        LogPrint("Joystick unplugged.  Switching to keyboard control.", true);
        m_bJoystickActive = false;
        return false;
    }
    if (SUCCEEDED(m_pJoystick->GetState(pState)))
        return true;
    if (FAILED(m_pJoystick->Acquire()))
        return false;
    m_pJoystick->GetState(pState);
    return true;
}

LRESULT CUserControls::OnMouseMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    (void)hWnd;
    if (s_pUserControls)
        s_pUserControls->OnMouse(uMsg, wParam, lParam);
    return 0;
}

void CUserControls::OnUserCommand()
{
    if (s_pUserControls)
        s_pUserControls->m_fIdleTime = 0;
}

void CUserControls::OnMouse(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL: break;
    default: return;
    }
    if (uMsg == WM_MOUSEWHEEL)
        s_nWheelDelta += short(HIWORD(wParam));
    s_wPressedSincePoll |= PressedButton(uMsg);
    s_wMouseKeyFlags = LOWORD(wParam);
    s_ptMouse = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    m_fIdleTime = 0;
}
