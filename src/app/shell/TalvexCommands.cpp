// The dispatch of the main window's commands and the application-level
// commands: files, frame rate, window size, vehicle control, sound, camera
// modes, capture, snapshots, speech and Exit.
#include "app/shell/Talvex.h"

#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "aircraft/Missile.h"
#include "aircraft/Snapshot.h"
#include "app/shell/CommandIds.h"
#include "app/input/ControlsDialog.h"
#include "app/log/Log.h"
#include "app/archive/MessageArchive.h"
#include "app/services/MessageService.h"
#include "app/audio/Sound.h"
#include "buildings/Building.h"
#include "environment/ParticleSystem.h"
#include "platform/win/MessageBox.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/objects/GameObject.h"
#include "scene/math/MathUtil.h"
#include "speech/SpeechDialogue.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "view/CaptureModule.h"
#include "vehicles/MudShaderDialog.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/NetworkingDialog.h"
#include "vehicles/RaceRosterDialog.h"
#include "vehicles/Vehicle.h"
#include "view/RangeFinder.h"
#include "wheelchair/Wheelchair.h"

namespace {

// Button ids for CDroneAircraft::CheckViewButton, chosen by ViewButtonOf.
constexpr int kViewButtonAnimatedChase = 1160;
constexpr int kViewButtonFixedChase = 1046;
constexpr int kViewButtonPilot = 1048;
constexpr int kViewButtonArea = 1001;
// Camera mode 0: keyboard free look.
constexpr int kFreeLook = 0;
constexpr int kViewModeCount = 4;


// Returns 0 for a mode without a button, such as kDriverThirdPerson or kFreeLook;
// RunCameraModeCommand then leaves the checked button as it is.
int ViewButtonOf(int nMode)
{
    switch (nMode) {
    case cmd::kChaseAnimated: return kViewButtonAnimatedChase;
    case cmd::kChaseFixed: return kViewButtonFixedChase;
    case cmd::kDriverFirstPerson: return kViewButtonPilot;
    case cmd::kFlywheel: return kViewButtonArea;
    default: return 0;
    }
}

} // namespace

// The object commands are tried only when RunApplicationCommand returns false, so a command with a
// case in both would run just the first.
bool CTalvex::OnCommand(WPARAM wParam, LPARAM)
{
    const int command = LOWORD(wParam);
    const bool accelerator = HIWORD(wParam) == 1;
    // Only accelerators are checked here, since the menu greys its own items. A disabled one is
    // still reported as handled: kChipSnapshot outside game mode 2 has state 0, so its key is
    // swallowed and no photo is taken.
    if (accelerator && !(GetCommandState(command) & kCommandEnabled))
        return true;
    return RunApplicationCommand(command) || RunObjectCommand(command);
}

// True means that the command belongs here, not that it did anything. Cases repeat tests such as
// the game mode or a null camera because only accelerators pass through GetCommandState first.
bool CTalvex::RunApplicationCommand(int nCommand)
{
    CCamera* camera = CCamera::GetMainCamera();
    switch (nCommand) {
    case cmd::kOpen:
        // Pause(true) and Pause(false) must stay paired: a return added between them would leave
        // the frame paused after the file dialog closes.
        Pause(true);
        OpenFile();
        Pause(false);
        return true;
    case cmd::kSaveObjects:
        Pause(true);
        SaveScene();
        Pause(false);
        return true;
    case cmd::kEventQueue: CMessageArchive::OpenPlayControls(m_hWnd); return true;
    case cmd::kPauseAircraft: CFlight::TogglePause(); return true;
    case cmd::kShowFrameRate: CGameObject::SetDebugDisplay(!CGameObject::GetDebugDisplay()); return true;
    case cmd::kSlowFrameRate: m_bSlowFrameRate = !m_bSlowFrameRate; return true;
    case cmd::kVideoSettings: RunVideoSettings(); return true;
    case cmd::kFullScreen: ToggleFullScreenWindow(); return true;
    case cmd::kLowResolution: ToggleLowResolution(); return true;
    case cmd::kSnapAspect: SnapToAspectRatio(kSnapAspect); return true;
    case cmd::kNumericKeypad:
        if (m_pUserControls)
            m_pUserControls->SetJoystickActive(false);
        return true;
    case cmd::kJoystick:
        if (m_pUserControls)
            m_pUserControls->SetJoystickActive(true);
        return true;
    case cmd::kConfigureControls: RunConfigureControls(); return true;
    case cmd::kDriveMode:
        if (CGameObject::GetGameMode() == 0 && IsStandalone())
            ResetPlayerVehicle();
        else if (CGameObject::GetGameMode() == 4) {
            // An existing wheelchair is moved to the terrain's centre rather than joined by a
            // second one; only when there is none is one created there.
            D3DXVECTOR3 center;
            CTerrain::GetCenterPoint(&center);
            if (CWheelchair* pChair = CWheelchair::GetWheelchair())
                pChair->MoveTo(center.x, center.y);
            else
                CWheelchair::Create(&center, 0.0f);
        }
        return true;
    case cmd::kAttractMode:
        if (CGameObject::GetGameMode() == 0 && IsStandalone())
            StartAttractMode();
        return true;
    case cmd::kRaceMode:
        if (CGameObject::GetGameMode() == 0 && IsStandalone()) {
            // The vehicles are deleted before the roster dialog opens, not when it is confirmed.
            CVehicle::DeleteAll();
            OpenRaceRosterDialog(m_hWnd);
        }
        return true;
    case cmd::kAdjustSound: CSound::OpenSoundDialog(m_hWnd); return true;
    case cmd::kChaseAnimated:
    case cmd::kChaseFixed:
    case cmd::kDriverFirstPerson:
    case cmd::kDriverThirdPerson:
    case cmd::kFlywheel: RunCameraModeCommand(nCommand); return true;
    // Takes the target away by passing null, where kFlywheel through RunCameraModeCommand would
    // look for one. m_nLastCameraCommand is not touched on this path.
    case cmd::kDetachCamera:
        if (camera) {
            CSnapshot::LeaveViewerForCameraCommand();
            camera->SetMode(cmd::kFlywheel, nullptr);
            // The flywheel camera, as after its own key.
            CDroneAircraft::CheckViewButton(ViewButtonOf(cmd::kFlywheel));
        }
        return true;
    case cmd::kNewCameraWindow:
        // The new window starts from the main camera's mode, target, view mode, matrices and chase
        // distance, so at first it shows the same view. The pointer is not kept here, so nothing
        // in this class can delete the camera.
        if (camera)
            new CCamera(CCamera::kKindWindow, camera->GetMode(), camera->GetTarget(), camera->GetViewMode(),
                        camera->GetWorldMatrix(), camera->GetPivotMatrix(), camera->GetChaseMatrix(),
                        camera->GetChaseDistance());
        return true;
    case cmd::kCaptureVideo: RunCaptureCommand(); return true;
    case cmd::kChipSnapshot: TakeDebugPhoto(); return true;
    // Marked deleted, their red flags taken back; they fade away.
    case cmd::kDeleteAllSnapshots: CSnapshot::DeleteAll(); return true;
    case cmd::kDeleteSnapshot: CSnapshot::DeleteCurrent(); return true;
    case cmd::kFirstPhoto:
        if (CSnapshot* pFirst = CSnapshot::GetFirst())
            pFirst->ShowSelected();
        return true;
    case cmd::kReloadSpeech: ReloadSpeech(); return true;
    case cmd::kBitmapSnapshot: CCaptureModule::RequestSnapshot(); return true;
    case cmd::kLogChaseOffset:
        if (camera) {
            char text[kMatrixTextSize];
            MatrixToString(camera->GetChaseMatrix(), text);
            LogPrint(text, false);
            LogPrintFloat(camera->GetChaseDistance());
        }
        return true;
    case cmd::kStepViewMode:
        // Steps through view modes 0, 1, 2, 3 and back to 0, as (3 + 1) % 4 is 0. The mode stays
        // put while a range finder exists.
        if (camera && !CRangeFinder::GetRangeFinder())
            camera->SetViewMode((camera->GetViewMode() + 1) % kViewModeCount);
        return true;
    case cmd::kMudShader: ShowMudShaderDialog(m_hWnd); return true;
    case cmd::kExit: Exit(); return true;
    case cmd::kEllipsoidShader: CEllipsoid::ShowShaderDialog(); return true;
    case cmd::kParticleEditor: CParticleSystem::ShowEditorDialog(); return true;
    case cmd::kFlywheelSettings: CCamera::ShowFlywheelSettingsDialog(m_hWnd); return true;
    case cmd::kTestMissile: CMissile::LaunchFromCamera(); return true;
    case cmd::kMissilePhysics: CMissile::OpenPhysicsDialog(); return true;
    case cmd::kNetworking:
        if (CGameObject::GetGameMode() == 0)
            OpenNetworkingDialog(m_hWnd);
        return true;
    case cmd::kSpeechEnable: CSpeechDialogue::SetSapiEnabled(!CSpeechDialogue::IsSapiEnabled()); return true;
    case cmd::kSpeechHypothesis: CSpeechDialogue::ReloadLogicAll(); return true;
    // Known commands whose dialogs come with their own parts of the program;
    // X and Page Up do nothing at all.
    case cmd::kHelp:
    case cmd::kPageUp:
    case cmd::kUnused: return true;
    default: return false;
    }
}

// Keeps two values apart: nCommand is the key that was pressed and decides the view button and the
// chase test, while mode is what the camera really gets.
void CTalvex::RunCameraModeCommand(int nCommand)
{
    CCamera* camera = CCamera::GetMainCamera();
    if (!camera)
        return;
    int mode = nCommand;
    // Inside an aircraft of a flight there is no driver's seat: look around.
    if (mode == cmd::kDriverFirstPerson && CFlight::AnyFlights())
        mode = kFreeLook;
    // The selected object comes first. Without one, game mode 0 takes the player vehicle; other
    // modes take the wheelchair, then the first flight, and at last whatever the camera already
    // follows.
    CGameObject* target = CGameObject::GetSelected();
    if (!target && CGameObject::GetGameMode() == 0) {
        target = CVehicle::GetPlayerVehicle(true);
    } else if (!target) {
        if (CWheelchair::GetWheelchair())
            target = CWheelchair::GetWheelchair();
        else if (CFlight::AnyFlights())
            target = CFlight::GetFirstFlight();
        else
            target = camera->GetTarget();
    }
    // A fixed chase needs something to chase.
    if (!target && nCommand == cmd::kChaseFixed)
        return;
    // Reached only once the command is certain to take effect, so a fixed chase without a target
    // leaves the snapshot viewer, the camera and the view button alone. The other modes go on with
    // a null target.
    CSnapshot::LeaveViewerForCameraCommand();
    camera->SetMode(mode, target);
    // The view button follows the key, not the mode: the free look that
    // stands in for the driver's seat looks out of the pilot's.
    if (const int button = ViewButtonOf(nCommand))
        CDroneAircraft::CheckViewButton(button);
    // Stores the mode after the substitution. For kDriverFirstPerson with a flight present this
    // becomes 0, although button 1048 has just been checked.
    m_nLastCameraCommand = mode;
}

void CTalvex::RunCaptureCommand()
{
    const int state = CCaptureModule::GetState();
    if (state == CCaptureModule::kWindowVideo || state == CCaptureModule::kDesktopVideo) {
        CCaptureModule::EndCapture();
        return;
    }
    // Neither recording nor idle: there is nothing to end, and a new capture must not begin yet.
    if (state != CCaptureModule::kIdle)
        return;
    if (m_d3dsdBackBuffer.MultiSampleType == D3DMULTISAMPLE_NONE) {
        // The question must not cost simulation time.
        CTimer::StopMaster();
        const int answer = MessageBox(m_hWnd, "D3D anti-aliasing is not turned on.  Continue?", "Capture mode",
                                      MB_ICONQUESTION | MB_YESNO);
        // The timer restarts before the answer is looked at, so that the return on No does not
        // leave the simulation clock stopped.
        CTimer::StartMaster();
        if (answer == IDNO)
            return;
    }
    CCaptureModule::ShowDialog(m_hWnd);
}

void CTalvex::RunVideoSettings()
{
    // Tested before Pause(true), so that this return leaves the pause state as it found it.
    if (!m_bActive || !m_bReady)
        return;
    Pause(true);
    // A failed device change leaves the frame paused: there is nothing to
    // draw with.
    if (FAILED(SelectDevice()))
        return;
    Pause(false);
}

void CTalvex::RunConfigureControls()
{
    if (!m_pUserControls)
        return;
    // Accelerators off, frame paused and main window disabled all still hold when this function
    // returns unless the dialog has undone them, so its closing has to restore all three. The null
    // test comes first, so that without user controls nothing is locked.
    m_bAcceleratorsOff = true;
    Pause(true);
    EnableWindow(m_hWnd, FALSE);
    CControlsDialog::Open(m_hWnd);
}

void CTalvex::ToggleLowResolution()
{
    CCamera* camera = CCamera::GetMainCamera();
    if (!camera)
        return;
    const int mode = camera->GetViewMode();
    // Mode 0 becomes 1 and 1 becomes 0; from any other mode the command goes to night vision
    // instead of toggling.
    camera->SetViewMode(mode == 0 ? 1 : mode == 1 ? 0 : CCamera::kViewModeNightVision);
    // Its pages depend on the view mode it was opened in.
    CBuilding::ClosePropertiesDialog();
}

void CTalvex::ReloadSpeech()
{
    // The old dialogue goes before the new one is made, so a failure leaves no speech at all
    // rather than the earlier one. Deleting null does nothing, so a reload also works after a
    // failed one.
    delete m_pSpeechDialogue;
    m_pSpeechDialogue = new CSpeechDialogue(m_hWnd);
    // A constructor cannot return an error, so success is asked for afterwards. On failure the
    // pointer must become null, because the speech commands' state is read from it.
    if (!m_pSpeechDialogue->IsInitialized()) {
        LogPrint("SAPI failed to initialize", false);
        delete m_pSpeechDialogue;
        m_pSpeechDialogue = nullptr;
        return;
    }
    LogPrint("SAPI reloaded OK.", false);
}

void CTalvex::Exit()
{
    // The run counts as cleanly ended only once the close has got past
    // both save prompts; a cancelled close keeps it marked as running.
    m_bSystemClose = true;
    // SendMessage returns only after the window procedure has dealt with WM_CLOSE, so the flag is
    // set for the whole close. A posted message would be handled after it was cleared. The object
    // must outlive this call, as the next line writes to it.
    SendMessage(m_hWnd, WM_CLOSE, 0, 0);
    m_bSystemClose = false;
}
