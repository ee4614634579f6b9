// The application: the one object, derived from the frame, that owns the
// services made at start, builds the scene on the first frame, simulates
// and draws frame after frame, answers the main window's messages and the
// application messages of every component, and saves and tears everything
// down when the window closes.
#pragma once

#include "app/input/UserControls.h"
#include "app/shell/AppFramework.h"
#include "platform/math/D3DXMath.h"
#include "platform/win/Accelerators.h"
#include "platform/win/DropFiles.h"
#include "platform/win/Menu.h"
#include "scene/objects/WatchedPointer.h"
#include "vehicles/NetworkRole.h"

class CGameObject;
class CMesh;
class CSimbionInterface;
class CSpeechDialogue;
class CVehicle;

class CTalvex : public CAppFramework {
public:
    // "Snap to 4:3 aspect ratio" asks for this, a little below 4/3.
    static constexpr float kSnapAspect = 1.33333f;

    // The game mode must be stored before.
    CTalvex();
    ~CTalvex() override;

    HRESULT CheckDeviceCaps(D3DCAPS9* pCaps, DWORD dwBehavior, D3DFORMAT format) override;
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT Cleanup() override;
    HRESULT FrameMove() override;
    HRESULT Render() override;
    HRESULT RedrawHeldFrame() override;
    INT Run() override;
    LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // Window operations of the menu commands and messages.
    void ToggleFullScreenWindow();
    void SnapToAspectRatio(float fAspect);
    bool IsFullScreen() const { return m_bFullScreen; }
    // Renders one frame from the aircraft at the photo opportunity into a
    // reconnaissance photo instead of the screen.
    void TakePhoto(CGameObject* pAircraft, CGameObject* pPhotoOp);
    // "Texture 'chip' snapshot" (Ctrl+C, game mode 2): while the photo
    // dialog is closed, the next rendered frame becomes a photo.
    void TakeDebugPhoto();
    bool IsPhotoPending() const { return m_bPhotoPending; }
    // Replaces the scene's objects by the file's.
    void LoadScene(const char* pszPath);
    // Asks for a file name and writes the scene there.
    void SaveScene();

    // Mouse editing in the main view; x and y are client pixels.
    void ComputePickRay(int x, int y);
    // The nearest editable object under the client point that the main
    // camera shows: nothing that lies beyond its far plane, where the fog
    // has hidden it.
    CGameObject* PickUnderCursor(int x, int y);
    void OnLeftButtonDown(WPARAM wKeys, int x, int y);
    void OnLeftButtonUp(WPARAM wKeys, int x, int y);
    void OnRightButtonDown(WPARAM wKeys, int x, int y);
    void OnRightButtonUp(WPARAM wKeys, int x, int y);
    void OnMiddleButtonDown(WPARAM wKeys, int x, int y);
    void OnMouseMove(WPARAM wKeys, int x, int y);
    void UpdateCursor();
    const D3DXVECTOR3* GetPickRay() const { return &m_vPickRay; }
    float GetPixelScale() const { return m_fPixelScale; }
    CGameObject* GetDraggedObject() const { return m_pDragObject; }

    // Commands of menu 142 and accelerator table 113. OnCommand returns
    // whether it handled the command; a high word of 1 in wParam marks an
    // accelerator, which a disabled command ignores.
    bool OnCommand(WPARAM wParam, LPARAM lParam);
    // Bit 0 enabled, bit 1 ticked.
    static constexpr int kCommandEnabled = 0x1;
    static constexpr int kCommandTicked = 0x2;
    int GetCommandState(int nCommand);
    void OnInitMenuPopup(HMENU hMenu, UINT nIndex, BOOL bSystemMenu);
    // Shows the command menu at the client point, when the window is not
    // full screen and neither the flight manager nor the mission analysis
    // is open. The right-click rules of mouse editing end here.
    void OpenCommandMenu(POINT ptClient);
    // The key message went through accelerator table 113 (true: it was a
    // command and the window does not get the key).
    bool TranslateAccelerators(MSG* pMsg);

    // Files: the open dialog, a drop on the main window, and what follows a
    // new terrain.
    int OpenFile();
    void OnDropFiles(HDROP hDrop);
    void OnTerrainLoaded(const char* pszPath);

    // Quadtree mode with its view: level of detail and distance fog off, the
    // Monochrome scheme and the parameters dialog; all undone when it goes
    // off. Returns the new mode.
    int ToggleQuadtreeView();

    bool IsSceneStarted() const { return m_bFirstFrameDone; }
    int GetLastCameraCommand() const { return m_nLastCameraCommand; }
    CUserControls* GetUserControls() const { return m_pUserControls; }
    void SetSlowFrameRate(bool bSlow) { m_bSlowFrameRate = bSlow; }

private:
    // Construction.
    void ReadWindowRectangle();
    // The main window's outer rectangle at a first start: 90 % of the
    // screen, at its top left.
    RECT FirstStartWindowRect() const;
    // A saved outer rectangle made fit to open on the screen's work area
    // (see FitSavedWindowRect).
    void FitIntoWorkArea(RECT* pRect) const;
    void CreateDisplayObjects();
    // The frame.
    void StartScene();
    void OpenTerrain();
    // The player vehicle's physics step from the input axes, with force feedback.
    void DrivePlayerVehicle();
    // Game mode 0, standalone: the reset key, the idle demonstration and
    // the first input after it.
    void ApplyIdleRules();
    void StartSound();
    void RenderTextOverlay();
    void RenderCameraView(IDirect3DDevice9* pDevice);
    void PresentOrKeepPhoto();
    // Device state that every restore sets.
    void SetFixedDeviceState();
    // Messages.
    LRESULT OnClose(HWND hWnd);
    // Every mission with its save prompt; false when one was cancelled.
    bool CloseAllMissions();
    void OnMouseMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool OnAppMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    void OnSelectionChanged(CGameObject* pPrevious, CGameObject* pSelected);
    void OnZoomToRect(const struct SCHEMAVIEW* pView);
    void OnVoiceCommand(WPARAM wCommand, LPARAM lPage);
    // Mouse editing.
    void OnEditingMouseMessage(UINT uMsg, WPARAM wParam, int x, int y);
    void OnLeftButtonDoubleClick();
    void JumpCameraTo(CGameObject* pObject);
    void CaptureMouse();
    void ReleaseMouse();
    void StartDrag(CGameObject* pObject, int x, int y);
    bool GrabHeldBoard(int x, int y);
    void EndDrag();
    void ApplyLeftClick(CGameObject* pObject);
    bool ApplyLowResolutionRightClick(CGameObject* pObject);
    void ContinueDrag(int x, int y);
    void OrbitAroundPoint(CGameObject* pHit);
    bool IsDragAlive();
    void SaveSettings();
    void DeleteScene();
    void HoldNamedMeshes();
    // The effects' class-wide device objects: dust, explosions, shock waves.
    static void ReleaseEffectDeviceObjects();
    void ReleaseNamedMeshes();
    // Commands.
    void LoadCommandResources();
    bool IsStandalone() const { return GetNetworkRole() == kNetworkStandalone; }
    int GetApplicationCommandState(int nCommand, bool* pbKnown);
    int GetObjectCommandState(int nCommand, bool* pbKnown);
    bool RunApplicationCommand(int nCommand);
    bool RunObjectCommand(int nCommand);
    void RunCameraModeCommand(int nCommand);
    void RunCaptureCommand();
    void RunVideoSettings();
    void RunConfigureControls();
    void ReloadSpeech();
    void ToggleLowResolution();
    void CreateWaypoint();
    void CreateLight(const D3DXMATRIX* pPivot);
    void Exit();
    void OpenFileByExtension(const char* pszPath, bool bDropped);
    void OpenElevationFile(const char* pszPath);

    CUserControls* m_pUserControls = nullptr;
    // The vehicle the last physics step drove, told apart by its creation
    // time too, as a new vehicle may take the old one's address.
    const CVehicle* m_pDrivenVehicle = nullptr;
    float m_fDrivenVehicleBorn = 0;
    CSpeechDialogue* m_pSpeechDialogue = nullptr;
    // The behaviour engine's host; null when the engine could not start.
    CSimbionInterface* m_pSimbion = nullptr;
    bool m_bSlowFrameRate = false;
    bool m_bFirstFrameDone = false;
    bool m_bPhotoPending = false;
    int m_nPhotoSerialNumber = -1;
    int m_nPhotoOpId = -1;
    bool m_bEditAllowed = false;
    bool m_bAcceleratorsOff = false;
    // Set while the system close command or Exit is being handled, so that
    // only a close that gets past both save prompts counts as a clean end.
    bool m_bSystemClose = false;
    bool m_bClosing = false;
    float m_afAxes[CUserControls::kAxisCount] = {};
    INPUTFLAGS m_dwInputFlags = 0;
    // Mouse editing: the last pick ray (world space, unit length) and the
    // world units per pixel at unit depth it was made with.
    D3DXVECTOR3 m_vPickRay{0, 0, 1};
    float m_fPixelScale = 0;
    bool m_bMouseCaptured = false;
    // The dragged object (null when none, and once it is deleted), where it
    // was when the drag or the last right drag began, and the client point
    // of the left press.
    CWatchedPointer<CGameObject> m_pDragObject;
    D3DXVECTOR3 m_vDragStart{0, 0, 0};
    POINT m_ptDragClick{};
    // World units per pixel at the dragged object's depth.
    float m_fDragScale = 0;
    bool m_bRightDrag = false;
    // The right button began the drag (on the held board): its release ends it.
    bool m_bRightDragAlone = false;
    POINT m_ptLastRightDrag{};
    bool m_bDragScreenAligned = false;
    bool m_bDragFollowsCursor = false;
    // Full-screen state and what it replaced.
    bool m_bFullScreen = false;
    // What quadtree mode replaced.
    int m_nSavedLevelOfDetail = 1;
    int m_nSavedDistanceFog = 0;
    int m_nSavedColorScheme = 0;
    DWORD m_dwSavedStyle = 0;
    DWORD m_dwSavedExStyle = 0;
    RECT m_rcSavedWindow{};
    HMENU m_hCommandMenu = nullptr;
    HACCEL m_hAccelerators = nullptr;
    int m_nLastCameraCommand = 0;
    // Held for the whole device lifetime: the missile and the two debris
    // meshes, each null when its record is missing.
    static constexpr int kNamedMeshCount = 3;
    CMesh* m_apNamedMeshes[kNamedMeshCount] = {};
};
