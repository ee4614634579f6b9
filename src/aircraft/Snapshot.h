// Reconnaissance photos: each one frame of the 3-D view, copied from the back
// buffer of a frame that is not presented, standing in the world as a
// picture 5 units in front of where the camera was, facing back at it.
//
// A photo keeps the frame at full size and at 1/8 size in system memory;
// on the GPU it normally holds only the 1/8 texture, which the world sees,
// so its textures come back from the copies after a device reset. It
// arrives over a simulated link: its image is revealed from the top edge
// down as the shared bandwidth delivers it. A newer photo of the same
// aircraft and photo-op supersedes it (it fades out and counts as
// cleared); a photo marked deleted destroys itself when it has faded out.
//
// The viewer shows the current photo filling most of the window with the
// photo dialog along its lower edge: the operator zooms, roams, drags chips
// that arrive at full resolution, and judges it. On the scene schema each
// photo not cleared shows the ground its camera saw. Main thread only.
#pragma once

#include "aircraft/ChipRect.h"
#include "scene/objects/GameObject.h"

#include <ctime>
#include <functional>

struct FRECT;

class CSnapshot : public CGameObject {
public:
    // Judgements.
    static constexpr int kCleared = 0;
    static constexpr int kNotJudged = 1;
    static constexpr int kRedFlag = 2;

    // Captures the back buffer as it is now into a new photo; null, with the
    // failure shown, when the capture fails (a serial number is used up).
    // fFieldOfView is the capturing camera's vertical field of view.
    static CSnapshot* Create(float fFieldOfView, int nAircraftId, int nPhotoOpId);
    // A photo without a picture yet: it is in the list, holds nothing of the
    // device, and draws nothing until Capture succeeds.
    CSnapshot(float fFieldOfView, int nSerialNumber, int nPhotoOpId);
    ~CSnapshot() override;

    // The aircraft's serial number (-1 for a plain snapshot).
    int GetSerialNumber() const { return m_nAircraftId; }
    int GetAircraftId() const { return m_nAircraftId; }
    int GetPhotoOpId() const { return m_nPhotoOpId; }
    // The photo's own number, from a counter that every photo made raises.
    int GetPhotoNumber() const { return m_nPhotoNumber; }
    float GetFieldOfView() const { return m_fFieldOfView; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    UINT GetPixelWidth() const { return m_Desc.Width; }
    UINT GetPixelHeight() const { return m_Desc.Height; }
    int GetJudgement() const { return m_nJudgement; }
    float GetImageProgress() const { return m_fImageProgress; }
    float GetAlpha() const { return m_fAlpha; }
    D3DCOLOR GetColor() const { return m_dwColor; }
    bool IsFadingOut() const { return m_bFadingOut; }
    bool IsFadingIn() const { return m_bFadingIn; }
    bool IsDeleted() const { return m_bDeleted; }
    void SetFadingOut(int bOn) { m_bFadingOut = bOn != 0; }
    void SetFadingIn(int bOn) { m_bFadingIn = bOn != 0; }
    void SetDeleted(int bOn) { m_bDeleted = bOn != 0; }
    void SetUseStamp(int nStamp) { m_nUseStamp = nStamp; }
    const D3DXMATRIX* GetCaptureMatrix() const { return &m_matCapture; }
    // The photo's target: its photo-op's position while that exists, else
    // the photo's own.
    D3DXVECTOR3 GetTarget();
    // The copies in system memory, and the textures on the GPU (null when
    // missing).
    IDirect3DTexture9* GetFullSizeCopy() const { return m_pFullCopy; }
    IDirect3DTexture9* GetReducedCopy() const { return m_pReducedCopy; }
    IDirect3DTexture9* GetLowResTexture() const { return m_pLowResTexture; }
    IDirect3DTexture9* GetHighResTexture() const { return m_pHighResTexture; }

    // The list of photos, in the order taken.
    static CSnapshot* GetFirst() { return s_pFirst; }
    CSnapshot* GetNext() const { return m_pNextSnapshot; }
    static int GetCount() { return s_nCount; }
    static CSnapshot* GetCurrent() { return s_pCurrent; }
    static void SetCurrent(CSnapshot* pPhoto) { s_pCurrent = pPhoto; }
    static bool GetShowSnapshots() { return s_bShowSnapshots; }
    // Returns the previous flag.
    static bool SetShowSnapshots(bool bShow);
    // The photo dialog: the bar along the lower edge of the photo in the
    // viewer; null while closed.
    static HWND GetPhotoDialog() { return s_hPhotoDialog; }
    // Opens the bar for the current photo (nothing without one, or when it
    // is open already).
    static void OpenPhotoDialog();
    // Places the bar under the photo as the viewer rectangle lies in the
    // main window's client area, and its controls from its right end.
    static void LayoutPhotoDialog(HWND hDialog);
    // Closes the bar; the current photo becomes null, the camera keeps its
    // mode.
    static void ClosePhotoDialog();
    // The main window's WM_SIZE: a new size of its client area closes the
    // bar, which would lie astray; minimised, the bar goes off the screen
    // with the window and comes back with it at its size.
    static void OnMainWindowSize(WPARAM wKind, int nWidth, int nHeight);
    // The bar's texts, lights and buttons for this photo.
    static void RefreshPhotoDialog(CSnapshot* pPhoto);
    // One entry for every aircraft that has a photo, "Debug" first.
    static void FillAircraftList();
    // A button of the bar, or its close: what its dialog procedure does
    // with the control's command.
    static void OnPhotoDialogCommand(int nControl);
    // The aircraft list's choice, by the entry's text.
    static void OnAircraftChosen(const char* pszEntry);
    // Milliseconds since midnight of the photo's time stamp.
    static int TimeOfDayMilliseconds(const CSnapshot* pPhoto);
    // The two photos' targets lie less than 20 units apart.
    static bool IsNearTarget(CSnapshot* pA, CSnapshot* pB);

    // Marks every photo deleted, undoing their red flags.
    static void DeleteAll();
    // Marks the current photo deleted, undoing its red flag, and shows its
    // neighbour in the list.
    static void DeleteCurrent();

    // The viewer. Show flies the current camera to where this photo fills
    // 85 % of the window and makes it the current photo.
    void Show();
    // What a click on the photo does: selects it and shows it, so that the
    // camera's arrival opens the photo bar.
    void ShowSelected();
    // The camera frame facing the photo's front from that distance; sets
    // the viewer rectangle.
    void ComputeViewingMatrix(D3DXMATRIX* pOut, float fFieldOfView);
    // Leaves the viewer: photos cleared or marked deleted fade out, the
    // others fade in; the main camera goes to free flight, backing away
    // from the photo when asked.
    static void ExitViewer(bool bBackAway);
    // A camera command takes the main camera off the photo: the viewer, whose
    // drags and clicks hold only while the camera looks at the photo, closes
    // with its bar, the camera staying where it is. Nothing while closed.
    static void LeaveViewerForCameraCommand();
    // The viewer's input for one frame: zoom, pan, roam, step and drags.
    void MouseWheelZoom();
    // Shows the photo of that aircraft whose target is nearest to the
    // current photo's.
    static void ShowNearestOfAircraft(int nAircraftId);
    static void SetTimeOfShowing(DWORD dwTime) { s_dwTimeOfShowing = dwTime; }
    // Where the photo lies on screen in the viewer, in client pixels.
    static RECT GetViewerRect() { return s_rcViewer; }
    float GetZoom() const { return m_fZoom; }
    float GetPanX() const { return m_fPanX; }
    float GetPanY() const { return m_fPanY; }
    // The visible part of the texture: left, top, right, bottom fractions.
    FRECT GetTextureWindow() const;
    bool IsDragRectShown() const { return m_bDragRectShown; }

    // Chips. The first cell of the rectangle no chip covers moves its
    // top-left corner there; false when every cell is covered.
    bool FindUncoveredCell(RECT* pRect) const;
    // Splits the rectangle of full-size pixels into chips that leave the
    // existing ones alone.
    void AddChips(const RECT& rect);
    CHIPRECT* GetFirstChip() const { return m_pFirstChip; }
    bool HasChips() const { return m_pFirstChip != nullptr; }
    // Transfers in progress: images not complete and chips not received.
    static int CountTransfers();
    void RenderAllDraggableRects(IDirect3DDevice9* pDevice);

    // The operator's verdict: a red flag raises the photo-op's red-flag
    // count, taking one back lowers it; clearing and flagging flash.
    void Judge(int nJudgement);
    bool IsRedFlashOn() const { return m_bRedFlash; }
    bool IsGreenFlashOn() const { return m_bGreenFlash; }
    // The date and time of the capture, and its milliseconds.
    const std::tm& GetTimeStamp() const { return m_TimeStamp; }
    void SetTimeStamp(const std::tm& stamp, int nMilliseconds);

    // Footprints on the scene schema: the ground each photo not cleared
    // saw, drawn into the schema's texture. pView is the world rectangle
    // the schema shows, pPixels where it lies in the target.
    static void RenderSchemaAll(IDirect3DDevice9* pDevice, const FRECT* pView, const RECT* pPixels);
    void RenderSchema(IDirect3DDevice9* pDevice, const FRECT* pView, const RECT* pPixels);
    // The photo with a footprint corner nearest the schema point, within 10
    // pixels; null when none.
    static CSnapshot* FindNearestFootprint(const D3DXVECTOR2& point);
    // Highlights that photo's footprint alone (none for a point far away).
    static CSnapshot* HighlightNearestFootprint(const D3DXVECTOR2& point);
    const D3DXVECTOR2* GetFootprintCorners() const { return m_vFootprint; }
    bool IsFootprintHighlighted() const { return m_bFootprintHighlighted; }

    // Makes sure the full-size texture exists and holds the full-size copy.
    void CreateHighResHardwareTexture();
    static void ReleaseLeastRecentlyViewed(CSnapshot* pPhoto);

    // Scene-object operations.
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override;
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_SNAPSHOT; }
    void InvalidateDeviceObjects() override;
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    // The steps of a capture; each failure is shown and leaves the photo to
    // be deleted by the caller.
    bool Capture();
    bool CopyBackBuffer(IDirect3DDevice9* pDevice);
    bool Reduce(IDirect3DDevice9* pDevice);
    bool DrawReduction(IDirect3DDevice9* pDevice, IDirect3DSurface9* pTarget);
    void PlaceBeforeCamera();
    void Supersede();
    HRESULT CreateHighResTexture(IDirect3DDevice9* pDevice);
    HRESULT CreateBuffers(IDirect3DDevice9* pDevice);
    HRESULT CreateLowResTexture(IDirect3DDevice9* pDevice);
    static HRESULT CreateSharedTextures(IDirect3DDevice9* pDevice);
    static void ReleaseSharedTextures();
    void ReleaseGpuObjects();
    void TransferStep(float fElapsed);
    void TransferChips(float fElapsed);
    void Flash(float fElapsed);
    // After its half turn: a cleared photo fades, the viewer moves on.
    void EndFlash();
    // False when the photo has faded out and destroyed itself.
    bool Fade(float fElapsed);
    bool IsInViewer() const;
    void WriteImage(void* pVertices) const;
    bool UpdateImageBuffer();
    void DragChips();
    void MiddleButton(int dx, int dy);
    void UpdateDragRect(int mx, int my);
    void DrawChip(IDirect3DDevice9* pDevice, const CHIPRECT& chip, float scale);
    void DeleteChips();
    static CSnapshot* NearestUnjudged(CSnapshot* pFrom);
    // The wanted photo whose target is nearest pFrom's.
    static CSnapshot* NearestWhere(CSnapshot* pFrom, const std::function<bool(const CSnapshot*)>& wanted);
    bool DrawFront(IDirect3DDevice9* pDevice);
    bool DrawBack(IDirect3DDevice9* pDevice);
    void DrawGlow(IDirect3DDevice9* pDevice);
    void SetDrawStates(IDirect3DDevice9* pDevice, bool bOn);

    CSnapshot* m_pPrevSnapshot = nullptr;
    CSnapshot* m_pNextSnapshot = nullptr;
    IDirect3DSurface9* m_pBackBuffer = nullptr;
    IDirect3DTexture9* m_pFullCopy = nullptr;
    IDirect3DTexture9* m_pReducedCopy = nullptr;
    IDirect3DTexture9* m_pHighResTexture = nullptr;
    IDirect3DTexture9* m_pLowResTexture = nullptr;
    D3DSURFACE_DESC m_Desc{};
    IDirect3DVertexBuffer9* m_pImageVB = nullptr;
    IDirect3DVertexBuffer9* m_pFrameVB = nullptr;
    IDirect3DVertexBuffer9* m_pReductionVB = nullptr;
    IDirect3DVertexBuffer9* m_pGlowVB = nullptr;
    IDirect3DVertexBuffer9* m_pSchemaVB = nullptr;
    IDirect3DVertexBuffer9* m_pCursorVB = nullptr;
    IDirect3DVertexBuffer9* m_pDragRectVB = nullptr;
    IDirect3DVertexBuffer9* m_pQuadVB = nullptr;
    CHIPRECT* m_pFirstChip = nullptr;
    CHIPRECT* m_pLastChip = nullptr;
    D3DXVECTOR2 m_vFootprint[4] = {};
    bool m_bFootprintHighlighted = false;
    float m_fWidth = 0;
    float m_fHeight = 0;
    float m_fFieldOfView;
    float m_fHorizontalFieldOfView = 0;
    float m_fRadius = 0;
    int m_nUseStamp = 0;
    D3DXMATRIX m_matCapture;
    // Local date and time of the capture.
    std::tm m_TimeStamp{};
    int m_nMilliseconds = 0;
    // The drag in window client pixels: left, top where it started.
    RECT m_rcDrag{};
    bool m_bDragRectShown = false;
    float m_fZoom = 0;
    float m_fPanX = 0;
    float m_fPanY = 0;
    float m_fLeftU = 0;
    float m_fRightU = 1;
    float m_fTopV = 0;
    float m_fBottomV = 1;
    float m_fImageProgress = 0;
    float m_fImageReceived = 0;
    int m_nJudgement = kNotJudged;
    int m_nAircraftId;
    int m_nPhotoOpId;
    int m_nPhotoNumber;
    float m_fAlpha = 255.0f;
    D3DCOLOR m_dwColor = 0xFF000000;
    bool m_bFadingOut = false;
    bool m_bFadingIn = false;
    bool m_bDeleted = false;
    bool m_bRedFlash = false;
    bool m_bGreenFlash = false;
    float m_fRedPhase = 0;
    float m_fGreenPhase = 0;
    bool m_bSeenFromFront = true;
    bool m_bCaptured = false;

    static CSnapshot* s_pFirst;
    static CSnapshot* s_pLast;
    static CSnapshot* s_pCurrent;
    static int s_nCount;
    static int s_nSerialCounter;
    static bool s_bShowSnapshots;
    static float s_fGlowPulse;
    static IDirect3DTexture9* s_pGlowTexture;
    static IDirect3DTexture9* s_pSchemaTexture;
    static D3DMATERIAL9 s_RedFlashMaterial;
    static D3DMATERIAL9 s_GreenFlashMaterial;
    static HWND s_hPhotoDialog;
    // The client area's size the bar was last laid out in.
    static int s_nPhotoDialogClientWidth;
    static int s_nPhotoDialogClientHeight;
    static RECT s_rcViewer;
    static bool s_bLeftWasDown;
    static DWORD s_dwTimeOfShowing;
    static DWORD s_dwLastStepTime;
};
