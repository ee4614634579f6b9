// The message loop, the per-frame update and the one-time scene start.
#include "app/shell/Talvex.h"

#include "app/log/Log.h"
#include "app/archive/MessageArchive.h"
#include "app/services/MessageService.h"
#include "app/audio/MidiPlayer.h"
#include "app/script/Scenario.h"
#include "app/audio/Sound.h"
#include "app/shell/StartTerrain.h"
#include "app/shell/TalvexHelpers.h"
#include "editors/MissionPlanner.h"
#include "environment/Explosion.h"
#include "platform/time/Clock.h"
#include "platform/time/FramePacer.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "app/services/RegistrySettings.h"
#include "scene/objects/GameObject.h"
#include "simbion/SimbionInterface.h"
#include "speech/SpeechDialogue.h"
#include "terrain/Terrain.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/Player.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"
#include "view/Compass.h"
#include "view/CaptureModule.h"
#include "wheelchair/Wheelchair.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The slow-frame-rate option: six pauses of 16 ms a frame.
constexpr int kSlowFramePolls = 6;
constexpr DWORD kSlowFramePauseMs = 16;
// The longest wait of a loop with nothing to draw.
constexpr DWORD kIdleWaitMs = 20;

} // namespace

INT CTalvex::Run()
{
    // A burst of setting changes costs one write of the settings file a
    // frame, not one each.
    BeginGatheringSettings();
    MSG msg{};
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    msg.message = WM_NULL;
    while (msg.message != WM_QUIT) {
        // Active: never wait, so a frame is drawn whenever the queue is
        // empty. Inactive: sleep until something happens. Decided once: the
        // events pumped inside may minimise the window (a tool window's
        // minimise takes its owner along), and an empty queue seen by the
        // peek is no quit.
        const bool waits = !m_bActive;
        const BOOL got = waits ? GetMessage(&msg, nullptr, 0, 0) : PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        if (waits && !got)
            msg.message = WM_QUIT;
        if (got || msg.message == WM_QUIT) {
            // Modeless dialogs are Qt dialogs and handle their own keys, so
            // nothing is routed to them here.
            if (msg.message != WM_QUIT && !TranslateAccelerators(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            // No frames come while inactive: each message writes its own.
            if (!m_bActive)
                FlushGatheredSettings();
            continue;
        }
        if (m_bActive && m_bReady && FAILED(RenderFrame(true)))
            SendMessage(m_hWnd, WM_CLOSE, 0, 0);
        platform::PaceFrame();
        FlushGatheredSettings();
        // Nothing to draw until something happens (the clock held by a drag,
        // the frame paused, the device lost): looking again at once would
        // keep a processor busy for as long as that lasts. Input, posted
        // messages and an uncovered view end the wait at once; its limit
        // bounds how late a device come back is noticed.
        if (m_bActive && (!m_bReady || m_bFrameIdle))
            platform::WaitMessageFor(kIdleWaitMs);
    }
    EndGatheringSettings();
    return INT(msg.wParam);
}

HRESULT CTalvex::FrameMove()
{
    CGameObject::IncrementFrameCount();
    // Before the pause test: behaviours run while the simulation is paused.
    if (m_pSimbion)
        m_pSimbion->FrameMove(m_hWnd);
    if (m_fElapsedTime <= 0.0f)
        return S_OK;
    if (m_bSlowFrameRate) {
        for (int i = 0; i < kSlowFramePolls; ++i) {
            if (m_pSpeechDialogue)
                m_pSpeechDialogue->PollPushToTalk();
            Sleep(kSlowFramePauseMs);
        }
    }
    if (!m_bFirstFrameDone) {
        StartScene();
        m_bFirstFrameDone = true;
        // Showing the window can fail the device and close the program
        // from inside this frame: what it tore down must not be used.
        if (m_bClosing)
            return S_OK;
    }
    if (m_pUserControls)
        m_dwInputFlags = m_pUserControls->Poll(m_afAxes, m_fElapsedTime);
    ProcessNetworkInput(m_fTime);
    CGameObject::FrameMoveAll(m_fTime, m_fElapsedTime, m_pTimer->GetRate());
    CCamera::FrameMoveAll();
    CGameObject::CollideAll();
    UpdateRaceStandings();
    CScenario::FrameMove();
    CMissionPlanner::RefreshIfDue();
    DrivePlayerVehicle();
    SendNetworkOutput(m_fTime, m_afAxes, m_dwInputFlags);
    if (CGameObject::GetGameMode() == 0 && IsStandalone())
        ApplyIdleRules();
    if (m_pSpeechDialogue)
        m_pSpeechDialogue->PollPushToTalk();
    CMessageArchive::Tick();
    return S_OK;
}

void CTalvex::StartScene()
{
    // Loading is not simulation time.
    CTimer::StopMaster();
    OpenTerrain();
    CExplosion::LoadSound();

    if (CCamera* camera = CCamera::GetMainCamera()) {
        D3DXVECTOR3 center;
        CCamera::SetHomePoint(CTerrain::GetCenterPoint(&center));
        camera->MoveToHomeView();
    }
    SetActiveWindow(m_hWnd);
    SetFocus(m_hWnd);
    DragAcceptFiles(m_hWnd, m_bEditAllowed);

    CMissionPlanner::Create(m_hWnd, nullptr, m_bEditAllowed);
    char scene[MAX_PATH];
    for (int i = 0; CScenario::GetSceneName(i, scene); ++i)
        LoadScene(scene);

    const int mode = CGameObject::GetGameMode();
    if (mode >= 1 && mode <= 3) {
        m_pSpeechDialogue = new CSpeechDialogue(m_hWnd);
        if (!m_pSpeechDialogue->IsInitialized()) {
            LogPrint("SAPI failed to initialize", false);
            delete m_pSpeechDialogue;
            m_pSpeechDialogue = nullptr;
        }
    }
    m_pUserControls = CUserControls::Create(m_hWnd);
    m_pUserControls->SetJoystickActive(mode == 0 || mode == 3 || mode == 4);
    StartSound();
    if (mode == 0 || mode == 4)
        CCompass::SetShown(false);
    // The player drives the current mission's course.
    if (mode == 0)
        ResetPlayerVehicle();
    if (mode == 4) {
        D3DXVECTOR3 center;
        CWheelchair::Create(CTerrain::GetCenterPoint(&center), 0.0f);
    }
    CCaptureModule::LoadSettings();
    CTimer::StartMaster();
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    // The planner shows only now, after the main window, so that the window
    // manager knows the main window as its owner from the start.
    if (m_bEditAllowed)
        CMissionPlanner::Show(true);
}

void CTalvex::ApplyIdleRules()
{
    // Long without input the course is shown off; the first input after
    // that gives the user a vehicle of their own again, unless the user has
    // meanwhile replaced the demonstration (a race started from its dialog):
    // that first key drives it.
    if (m_dwInputFlags & INPUT_RESET_VEHICLE)
        ResetPlayerVehicle();
    if ((m_dwInputFlags & INPUT_IDLE) && !IsAttractModeRunning())
        StartAttractMode();
    if ((m_dwInputFlags & INPUT_RESUMED) && IsAttractModeRunning())
        ResetPlayerVehicle();
}

void CTalvex::DrivePlayerVehicle()
{
    // The first frames settle the scene; a network client's own vehicle is
    // placed from the server's states, never stepped here.
    CVehicle* pVehicle = CVehicle::GetPlayerVehicle(false);
    if (!pVehicle || CGameObject::GetFrameCount() <= 3)
        return;
    if (pVehicle != m_pDrivenVehicle || pVehicle->GetCreationTime() != m_fDrivenVehicleBorn) {
        // A new vehicle (Drive mode, a reset, a race) starts at rest: the
        // throttle of a key let go a moment before must not drive it off.
        m_pDrivenVehicle = pVehicle;
        m_fDrivenVehicleBorn = pVehicle->GetCreationTime();
        if (m_pUserControls)
            m_pUserControls->ReleaseEnvelopes();
        std::fill(m_afAxes, m_afAxes + 3, 0.0f);
    }
    pVehicle->UpdateDrivingPhysics(m_afAxes[0], m_afAxes[1], m_afAxes[2], (m_dwInputFlags & INPUT_REVERSE) != 0);
    if (pVehicle->GetSkid() > 0 && m_pUserControls)
        m_pUserControls->PlayForceFeedback(pVehicle->GetSkid());
}

void CTalvex::OpenTerrain()
{
    char name[MAX_PATH] = "";
    int cache = 1;
    CScenario::GetTerrainName(name, &cache);
    CTerrain::SetMeshCacheOption(cache);
    if (!OpenStartTerrain(m_hWnd, m_strWindowTitle, name))
        return;
    const size_t used = std::strlen(m_strWindowTitle);
    std::snprintf(m_strWindowTitle + used, sizeof m_strWindowTitle - used, " - %s", name);
    SetWindowText(m_hWnd, m_strWindowTitle);
}

void CTalvex::StartSound()
{
    // The silent stand-in, made when no output opened, plays nothing: that
    // is a failure to report, though the program runs on with it.
    if (FAILED(CSound::InitDirectSound(m_hWnd))
        || platform::audio::IsSilentDevice(CSound::GetDirectSound())) {
        LogPrint("Direct Sound initialization failed", false);
        return;
    }
    LogPrint("Direct Sound initialized successfully", false);
    // Music plays through the sound device: only when it came up.
    CMidiPlayer::InitDirectMusic(CSound::GetDirectSound(), m_hWnd);
}
