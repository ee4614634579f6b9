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
// The viewer with its chips and judging, and the photo dialog, come with
// their own work: here a photo has no chips, and the viewer's only state is
// the current photo. Main thread only.
#pragma once

#include "scene/GameObject.h"

#include <ctime>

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
    // The photo dialog comes with the viewer's work; until then it is never
    // open.
    static HWND GetPhotoDialog() { return nullptr; }
    // Opening it for the current photo, laying it out along the bottom of
    // the main window and closing it (which clears the current photo) do
    // nothing until the dialog exists.
    static void OpenPhotoDialog() {}
    static void LayoutPhotoDialog(HWND) {}
    static void ClosePhotoDialog() {}
    // Marks every photo deleted, undoing their red flags.
    static void DeleteAll();
    // Marks the current photo deleted, undoing its red flag.
    static void DeleteCurrent();
    // Leaves the viewer: photos cleared or marked deleted fade out, the
    // others fade in.
    static void ExitViewer(bool bBackAway);
    // Photos in transfer: every image not yet complete.
    static int CountTransfers();

    // The operator's verdict: a red flag raises the photo-op's red-flag
    // count, taking one back lowers it.
    void Judge(int nJudgement);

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
    void Fade(float fElapsed);
    bool IsInViewer() const;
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
    float m_fWidth = 0;
    float m_fHeight = 0;
    float m_fFieldOfView;
    float m_fHorizontalFieldOfView = 0;
    float m_fRadius = 0;
    int m_nUseStamp = 0;
    D3DXMATRIX m_matCapture;
    // Local date and time of the capture.
    std::tm m_TimeStamp{};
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
};
