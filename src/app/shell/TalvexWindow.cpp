// The main window's procedure: the close path with its save prompts, the
// clean-end mark, mouse and key input, and the application messages.
#include "app/shell/Talvex.h"

#include "aircraft/Flight.h"
#include "aircraft/Snapshot.h"
#include "app/services/AppMessages.h"
#include "app/input/UserControls.h"
#include "app/log/Log.h"
#include "app/services/MessageService.h"
#include "app/script/Scenario.h"
#include "editors/MissionPlanner.h"
#include "mission/Mission.h"
#include "mission/RFSource.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/OwnedWindows.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "routing/PathFollower.h"
#include "app/services/RegistrySettings.h"
#include "app/services/CleanEnd.h"
#include "app/services/SaveFailures.h"
#include "speech/SpeechDialogue.h"
#include "terrain/Terrain.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"
#include "view/HeldMap.h"

namespace {

constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_F11 = 0x7A;

bool IsMouseMessage(UINT uMsg)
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
    case WM_MOUSEWHEEL: return true;
    default: return false;
    }
}

} // namespace

LRESULT CTalvex::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (uMsg >= WM_APP && OnAppMessage(uMsg, wParam, lParam, &result))
        return result;
    if (IsMouseMessage(uMsg))
        OnMouseMessage(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_COMMAND:
        // A menu or an accelerator: the user is there, as much as with a
        // key held for the vehicle.
        CUserControls::OnUserCommand();
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(std::uintptr_t(lParam)),
                        HIWORD(std::uintptr_t(lParam)));
        break;
    case WM_DROPFILES:
        CUserControls::OnUserCommand();
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        DragFinish(reinterpret_cast<HDROP>(wParam));
        break;
    case WM_CLOSE: return OnClose(hWnd);
    case WM_DESTROY: return 0;
    case WM_ENDSESSION:
        // The session ends whatever the program answers.
        if (wParam)
            MarkCleanEnd();
        break;
    case WM_SYSCOMMAND:
        if (wParam == SC_CLOSE) {
            m_bSystemClose = true;
            result = CAppFramework::WindowProc(hWnd, uMsg, wParam, lParam);
            m_bSystemClose = false;
            return result;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_TAB)
            UpdateCursor();
        if (wParam == VK_F11 && (!GetSpeechEnabled() || !m_pSpeechDialogue))
            LogPrint("SAPI disabled or not installed", false);
        break;
    case WM_KEYUP:
        if (wParam == VK_TAB)
            UpdateCursor();
        break;
    // The photo dialog lies along the photo on screen: it moves with the
    // window, and a new size would leave it astray (a minimise and the
    // restore after it do not).
    case WM_MOVE:
        if (HWND hDialog = CSnapshot::GetPhotoDialog())
            CSnapshot::LayoutPhotoDialog(hDialog);
        break;
    case WM_SIZE: CSnapshot::OnMainWindowSize(wParam, LOWORD(lParam), HIWORD(lParam)); break;
    default: break;
    }
    return CAppFramework::WindowProc(hWnd, uMsg, wParam, lParam);
}

LRESULT CTalvex::OnClose(HWND hWnd)
{
    // A frame error while closing asks to close again.
    if (m_bClosing)
        return 0;
    if (CScenario::PromptSave() == IDCANCEL)
        return 0;
    // Vehicles and flights hold their missions in use; they go before the
    // missions are asked about (and freed), even if that question is then
    // cancelled.
    CVehicle::DeleteAll();
    CMeshObject::ReleaseVehicleMissions();
    CFlight::DeleteAll();
    if (!CloseAllMissions())
        return 0;
    CMission::DeleteAll(-1);
    // Only now is the run sure to end: a cancelled prompt must leave the
    // run marked as in progress, or a later crash would go unnoticed.
    if (m_bSystemClose)
        MarkCleanEnd();
    m_bClosing = true;
    // The dialogs opened over the main window go first, through their own
    // close paths, while what they edit (the records the clean-up writes
    // and frees) is still there.
    platform::CloseOwnedWindows(platform::WidgetFromHandle(hWnd));
    // The trial results are written when the dialogue goes, after the
    // clean-up: their failure belongs in the same box as the others.
    BeginGatheringFailedSaves();
    Cleanup3D();
    DestroyWindow(hWnd);
    m_hWnd = nullptr;
    delete m_pTimer;
    m_pTimer = nullptr;
    delete m_pSpeechDialogue;
    m_pSpeechDialogue = nullptr;
    EndGatheringFailedSaves();
    PostQuitMessage(0);
    return 0;
}

bool CTalvex::CloseAllMissions()
{
    if (CMission::CloseAll(m_hWnd) != IDCANCEL)
        return true;
    // The missions asked about before the cancel are closed all the same:
    // the planner must not go on showing them.
    CMissionPlanner::Refresh();
    return false;
}

void CTalvex::OnMouseMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Right and middle double-clicks reach nobody.
    CUserControls::OnMouseMessage(hWnd, uMsg, wParam, lParam);
    OnEditingMouseMessage(uMsg, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

bool CTalvex::OnAppMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = 0;
    switch (uMsg) {
    case WM_APP_SELECTION_CHANGED:
        OnSelectionChanged(reinterpret_cast<CGameObject*>(wParam), reinterpret_cast<CGameObject*>(lParam));
        return true;
    case WM_APP_CONTROLS_CLOSED:
        Pause(false);
        EnableWindow(m_hWnd, TRUE);
        SetFocus(m_hWnd);
        m_bAcceleratorsOff = false;
        return true;
    case WM_APP_RENDER_FRAME:
        // A stopped master timer gives no new tick, so nothing is drawn.
        if (m_bActive && m_bReady && FAILED(RenderFrame()))
            SendMessage(m_hWnd, WM_CLOSE, 0, 0);
        return true;
    case WM_APP_TAKE_PHOTO:
        TakePhoto(reinterpret_cast<CGameObject*>(wParam), reinterpret_cast<CGameObject*>(lParam));
        return true;
    case WM_APP_ZOOM_TO_RECT: OnZoomToRect(reinterpret_cast<const SCHEMAVIEW*>(lParam)); return true;
    case WM_APP_SPEECH_EVENT:
        if (GetSpeechEnabled() && m_pSpeechDialogue)
            m_pSpeechDialogue->OnSpeechEvent();
        return true;
    case WM_APP_VOICE_COMMAND: OnVoiceCommand(wParam, lParam); return true;
    // The elevation file is already open: what follows a new terrain.
    case WM_APP_OPEN_TERRAIN:
        if (wParam)
            OnTerrainLoaded(reinterpret_cast<const char*>(wParam));
        return true;
    // A mesh chosen here goes to the planner, placed at the pivot marker.
    case WM_APP_MESH_CHOSEN:
    case WM_APP_ANIMATED_MESH_CHOSEN:
        *pResult = platform::SendWindowMessage(CMissionPlanner::GetHwnd(), uMsg, 1, lParam);
        return true;
    case WM_APP_RELOAD_SCENE: {
        char scene[MAX_PATH];
        if (CScenario::GetSceneName(0, scene))
            LoadScene(scene);
        return true;
    }
    default: return false;
    }
}

void CTalvex::OnSelectionChanged(CGameObject* pPrevious, CGameObject* pSelected)
{
    // An open RF source dialog follows the selection to another source.
    if (auto* pSource = dynamic_cast<CRFSource*>(pSelected); pSource && CRFSource::GetPropertiesDialog())
        pSource->ShowPropertiesDialog();
    // Clearing the selection lets go of a dragged object.
    if (!pSelected) {
        m_pDragObject = nullptr;
        m_bRightDrag = false;
        return;
    }
    if (pSelected == pPrevious)
        return;
    // An open mesh-properties dialog follows the selection.
    const OBJECTTYPE type = pSelected->GetType();
    if (CMeshPropertiesDialog::IsOpen() && (type == OBJTYPE_MESHOBJECT || type == OBJTYPE_VEHICLE))
        if (auto* pMeshObject = dynamic_cast<CMeshObject*>(pSelected))
            CMeshPropertiesDialog::Open(m_hWnd, pMeshObject);
}

void CTalvex::OnZoomToRect(const SCHEMAVIEW* pView)
{
    CCamera* camera = CCamera::GetCurrentCamera();
    if (!pView || !camera)
        return;
    const float cx = 0.5f * (pView->fMinX + pView->fMaxX);
    const float cy = 0.5f * (pView->fMinY + pView->fMaxY);
    const float width = pView->fMaxX - pView->fMinX;
    // Too narrow a rectangle would put the camera into the ground.
    if (!(CTerrain::GetElevation(cx, cy) + 1.0f < 0.5f * width))
        return;
    D3DXMATRIX world = *camera->GetWorldMatrix();
    world._41 = cx;
    world._42 = cy;
    world._43 = width;
    camera->SetMatrix(&world);
    const D3DXVECTOR3 ground(cx, cy, CTerrain::GetElevation(cx, cy));
    camera->SetOrientation(&ground);
}

void CTalvex::OnVoiceCommand(WPARAM wCommand, LPARAM lParam)
{
    static const char* const kWords[] = {"Left", "Right", "Forward", "Back", "Faster",
                                         "Slower", "Stop", "Straight", "Nine-line change"};
    if (wCommand >= sizeof kWords / sizeof kWords[0])
        return;
    LogPrint(kWords[wCommand], false);
    // Paging the held brief needs no convoy.
    if (wCommand == 8) {
        CHeldMap::SelectPage(int(lParam));
        return;
    }
    CPathFollower* pFollower = CPathFollower::GetSelected();
    if (!pFollower)
        return;
    switch (wCommand) {
    case 0: pFollower->Turn(CPathFollower::kTurnLeft); break;
    case 1: pFollower->Turn(CPathFollower::kTurnRight); break;
    case 2: pFollower->Start(); break;
    case 4: pFollower->ScaleSpeed(CPathFollower::kFasterFactor); break;
    case 5: pFollower->ScaleSpeed(CPathFollower::kSlowerFactor); break;
    case 6: pFollower->Stop(); break;
    case 7: pFollower->Turn(CPathFollower::kTurnStraight); break;
    default: break;
    }
}
