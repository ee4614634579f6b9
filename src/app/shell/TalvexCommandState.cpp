// Which commands are enabled and which are ticked: the menu greys and ticks
// its items from here as a pop-up opens, and accelerators of disabled
// commands are ignored.
#include "app/shell/Talvex.h"

#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "aircraft/Snapshot.h"
#include "app/shell/CommandIds.h"
#include "app/log/Log.h"
#include "app/archive/PlayControls.h"
#include "app/script/Scenario.h"
#include "app/audio/Sound.h"
#include "app/shell/TalvexHelpers.h"
#include "mission/Mission.h"
#include "scene/objects/GameObject.h"
#include "speech/SpeechDialogue.h"
#include "view/Camera.h"
#include "vehicles/NetworkingDialog.h"
#include "view/CaptureModule.h"

namespace {

// A scenario without editing is a run-only station: only these run.
constexpr int kRunOnlyCommands[] = {cmd::kNumericKeypad, cmd::kJoystick,   cmd::kAdjustSound,
                                    cmd::kShowFrameRate, cmd::kConfigureControls, cmd::kShowConsole,
                                    cmd::kFullScreen,    cmd::kExit};

constexpr int kEnabled = CTalvex::kCommandEnabled;

// Only the two video states count. Any state that is neither one of these nor kIdle makes
// kCaptureVideo disabled and unticked, since it can then neither end nor begin a capture.
bool IsCapturing()
{
    const int state = CCaptureModule::GetState();
    return state == CCaptureModule::kWindowVideo || state == CCaptureModule::kDesktopVideo;
}

// Camera modes and camera commands share one set of numbers, because RunCameraModeCommand hands
// the command itself to SetMode. Without a main camera the result is -1, which matches no command,
// as those come from an unsigned low word.
int MainCameraMode()
{
    const CCamera* camera = CCamera::GetMainCamera();
    return camera ? camera->GetMode() : -1;
}

} // namespace

int CTalvex::GetCommandState(int nCommand)
{
    // A run-only station gets the enabled bit alone: no ticks, and none of the conditions below
    // are asked. The handlers therefore have to cope on their own, as RunConfigureControls does
    // when there are no user controls.
    if (!m_bEditAllowed) {
        for (int allowed : kRunOnlyCommands)
            if (allowed == nCommand)
                return kEnabled;
        return 0;
    }
    // The second table is asked only when the first does not know the command. One that neither
    // knows counts as enabled and unticked, so a command that must sometimes be greyed needs a
    // case in one of them.
    bool known = false;
    int state = GetApplicationCommandState(nCommand, &known);
    if (!known)
        state = GetObjectCommandState(nCommand, &known);
    return known ? state : kEnabled;
}

// A result of 0 is also the valid answer for a known but disabled command, so pbKnown carries the
// difference. It starts out true and only the default case clears it.
int CTalvex::GetApplicationCommandState(int nCommand, bool* pbKnown)
{
    const int mode = CGameObject::GetGameMode();
    const bool scriptEditing = CScenario::GetScriptState() == 2;
    const CCamera* camera = CCamera::GetMainCamera();
    *pbKnown = true;
    switch (nCommand) {
    case cmd::kOpen:
    case cmd::kSaveObjects: return CommandState(IsStandalone() && !scriptEditing);
    // While the dialog is open the item is ticked and disabled at once: it shows that the queue is
    // there but cannot open a second one.
    case cmd::kEventQueue: return CommandState(!CPlayControls::GetDialog(), CPlayControls::GetDialog() != nullptr);
    case cmd::kPauseAircraft: return CommandState(CFlight::AnyFlights() && !scriptEditing, CFlight::IsPaused());
    case cmd::kShowFrameRate: return CommandState(true, CGameObject::GetDebugDisplay() != 0);
    case cmd::kSlowFrameRate: return CommandState(true, m_bSlowFrameRate);
    case cmd::kVideoSettings: return CommandState(IsStandalone());
    case cmd::kFullScreen: return CommandState(true, m_bFullScreen);
    case cmd::kLowResolution: return CommandState(mode == 2, camera && camera->GetViewMode() != 0);
    case cmd::kSnapAspect: return CommandState(!m_bFullScreen);
    // This item and kJoystick form a pair: with user controls present exactly one of them is
    // ticked, without them neither is.
    case cmd::kNumericKeypad:
        return CommandState(m_pUserControls, m_pUserControls && !m_pUserControls->IsJoystickActive());
    case cmd::kJoystick:
        return CommandState(m_pUserControls && m_pUserControls->HasJoystick(),
                            m_pUserControls && m_pUserControls->IsJoystickActive());
    case cmd::kConfigureControls: return CommandState(m_pUserControls);
    // Opening it again would throw away what is typed into the open one.
    case cmd::kNetworking: return CommandState(mode == 0 && !GetNetworkingDialog());
    case cmd::kAttractMode: {
        const CMission* mission = CMission::GetCurrentMission();
        return CommandState(mission && mission->GetLength() != 0.0f && IsStandalone() && !scriptEditing);
    }
    // Mirrors the two branches of the handler: the player vehicle needs game mode 0 and a
    // standalone program, the wheelchair only game mode 4, whatever the network role.
    case cmd::kDriveMode: return CommandState((IsStandalone() && mode == 0) || mode == 4);
    case cmd::kRaceMode: return CommandState(IsStandalone() && mode == 0);
    case cmd::kAdjustSound: return CommandState(CSound::GetDirectSound() != nullptr);
    case cmd::kChaseAnimated:
    case cmd::kChaseFixed:
    case cmd::kDriverFirstPerson:
    case cmd::kDriverThirdPerson:
    case cmd::kFlywheel: return CommandState(true, MainCameraMode() == nCommand);
    // With no main camera the mode is -1 and the command stays enabled; its handler then does
    // nothing.
    case cmd::kDetachCamera: return CommandState(MainCameraMode() != cmd::kFlywheel);
    // The same command starts and ends a capture. A running one can be ended even while the flight
    // manager or mission analysis is open, but a new one needs all those dialogs closed and the
    // module idle.
    case cmd::kCaptureVideo:
        return CommandState(IsStandalone()
                                && (IsCapturing()
                                    || (!CFlight::GetFlightManagerPage() && !CFlight::GetAnalyzeMissionDialog()
                                        && !CCaptureModule::GetDialog()
                                        && CCaptureModule::GetState() == CCaptureModule::kIdle)),
                            IsCapturing());
    case cmd::kChipSnapshot: return CommandState(mode == 2);
    case cmd::kDeleteSnapshot: return CommandState(CSnapshot::GetCurrent() != nullptr);
    case cmd::kDeleteAllSnapshots: return CommandState(CSnapshot::GetCount() > 0);
    // A failed ReloadSpeech leaves the pointer null, which greys this command and the next.
    case cmd::kSpeechEnable: return CommandState(m_pSpeechDialogue, m_pSpeechDialogue && GetSpeechEnabled());
    case cmd::kSpeechHypothesis: return CommandState(m_pSpeechDialogue);
    case cmd::kHelp: return CommandState(mode == 0);
    case cmd::kBitmapSnapshot: return CommandState(CCaptureModule::GetState() == CCaptureModule::kIdle);
    default: *pbKnown = false; return 0;
    }
}
