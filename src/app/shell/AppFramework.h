// The application frame: the main window and the 3-D device, and when a
// frame is simulated and drawn. It creates the window and the device (with
// fallbacks), resets the device after a loss or a resize, runs one frame on
// request, counts nested pauses, answers the window messages that concern
// the window and the device, offers the multisample dialog and shows the
// frame's errors. The application derives from it and supplies the loop,
// the scene and the rest of the messages. One frame object per process.
#pragma once

#include "app/services/Timer.h"
#include "platform/gfx/D3D9.h"
#include "platform/win/Windows.h"

class CAppFramework {
public:
    // Codes of the frame's own errors (ShowFrameworkError).
    static constexpr HRESULT D3DAPPERR_NODIRECT3D = HRESULT(0x82000001u);
    static constexpr HRESULT D3DAPPERR_NOWINDOW = HRESULT(0x82000002u);
    static constexpr HRESULT D3DAPPERR_NOCOMPATIBLEDEVICES = HRESULT(0x82000003u);
    static constexpr HRESULT D3DAPPERR_NOWINDOWABLEDEVICES = HRESULT(0x82000004u);
    static constexpr HRESULT D3DAPPERR_NOHARDWAREDEVICE = HRESULT(0x82000005u);
    static constexpr HRESULT D3DAPPERR_HALNOTCOMPATIBLE = HRESULT(0x82000006u);
    static constexpr HRESULT D3DAPPERR_NOWINDOWEDHAL = HRESULT(0x82000007u);
    static constexpr HRESULT D3DAPPERR_NODESKTOPHAL = HRESULT(0x82000008u);
    static constexpr HRESULT D3DAPPERR_NOHALTHISMODE = HRESULT(0x82000009u);
    static constexpr HRESULT D3DAPPERR_NONZEROREFCOUNT = HRESULT(0x8200000Au);
    static constexpr HRESULT D3DAPPERR_MEDIANOTFOUND = HRESULT(0x8200000Bu);
    static constexpr HRESULT D3DAPPERR_RESETFAILED = HRESULT(0x8200000Cu);
    enum ErrorKind { MSG_NONE, MSGERR_APPMUSTEXIT };

    static constexpr int kMinimumWindowSize = 100;
    static constexpr int kSelectDeviceDialog = 144;

    CAppFramework();
    // Virtual, unlike the frame this stands in for: the application object
    // is deleted through whatever pointer holds it.
    virtual ~CAppFramework();
    CAppFramework(const CAppFramework&) = delete;
    CAppFramework& operator=(const CAppFramework&) = delete;

    virtual HRESULT CheckDeviceCaps(D3DCAPS9*, DWORD, D3DFORMAT) { return S_OK; }
    virtual HRESULT InitializeScene() { return S_OK; }
    virtual HRESULT InitDeviceObjects() { return S_OK; }
    virtual HRESULT RestoreDeviceObjects() { return S_OK; }
    virtual HRESULT FrameMove() { return S_OK; }
    virtual HRESULT Render() { return S_OK; }
    // Draws the scene as it stands once more, without moving it on, for a
    // view uncovered while the clock stands still.
    virtual HRESULT RedrawHeldFrame() { return Render(); }
    virtual HRESULT InvalidateDeviceObjects() { return S_OK; }
    virtual HRESULT DeleteDeviceObjects() { return S_OK; }
    virtual HRESULT Cleanup() { return S_OK; }
    virtual HRESULT Create(HINSTANCE hInstance, int nIconId);
    virtual INT Run() { return 0; }
    virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    virtual void Pause(bool bPause);

    HRESULT InitializeDevice();
    HRESULT ResetDevice();
    void HandleSizeChange(bool bForce);
    // bRedrawHeld: the frame loop's own call, which also draws a view
    // uncovered while the clock stands still; a frame asked for by a message
    // draws only when the clock moved on.
    HRESULT RenderFrame(bool bRedrawHeld = false);
    HRESULT SelectDevice();
    HRESULT Cleanup3D();
    HRESULT ShowFrameworkError(HRESULT hr, int nKind);

    static LRESULT StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static void SetGlobalDevice(IDirect3DDevice9* pDevice);
    static IDirect3DDevice9* GetGlobalDevice();
    static int GetPauseCount();

    HWND GetHwnd() const { return m_hWnd; }
    IDirect3D9* GetD3D() const { return m_pD3D; }
    IDirect3DDevice9* GetDevice() const { return m_pd3dDevice; }
    const D3DCAPS9& GetCaps() const { return m_d3dCaps; }
    const D3DSURFACE_DESC* GetBackBufferDesc() const { return &m_d3dsdBackBuffer; }
    D3DPRESENT_PARAMETERS& GetPresentParameters() { return m_d3dpp; }
    float GetTime() const { return m_fTime; }
    float GetElapsedTime() const { return m_fElapsedTime; }
    float GetAbsoluteTime() const { return m_fAbsoluteTime; }
    float GetFPS() const { return m_fFPS; }
    const char* GetFrameStats() const { return m_strFrameStats; }
    bool IsActive() const { return m_bActive; }
    bool IsReady() const { return m_bReady; }
    CTimer* GetMasterTimer() const { return m_pTimer; }
    const char* GetWindowTitle() const { return m_strWindowTitle; }
    const RECT& GetWindowBounds() const { return m_rcWindowBounds; }
    const RECT& GetWindowClient() const { return m_rcWindowClient; }

protected:
    void FillPresentParameters();
    HRESULT TryCreateDevice();
    void ReleaseDevice();
    void UpdateFrameStats();
    void ReadWindowRects();
    void OnSize(WPARAM wParam);

    HWND m_hWnd = nullptr;
    HWND m_hWndFocus = nullptr;
    IDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pd3dDevice = nullptr;
    D3DCAPS9 m_d3dCaps{};
    D3DSURFACE_DESC m_d3dsdBackBuffer{};
    D3DPRESENT_PARAMETERS m_d3dpp{};
    DWORD m_dwWindowStyle = 0;
    RECT m_rcWindowBounds{};
    RECT m_rcWindowClient{};
    RECT m_rcMaximizedClient{};
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    float m_fTime = 0.0f;
    float m_fElapsedTime = 0.0f;
    float m_fAbsoluteTime = 0.0f;
    LONGLONG m_llLastTicks = 0;
    LONGLONG m_llTicksPerSecond = 0;
    float m_fFPS = 0.0f;
    char m_strFrameStats[40] = "";
    char m_strWindowTitle[MAX_PATH] = "";
    bool m_bActive = false;
    bool m_bReady = false;
    // The window was uncovered since the last frame was drawn.
    bool m_bExposedSinceFrame = false;
    // A frame is being made: a box shown from inside it leaves the view as
    // it is, half made.
    bool m_bInFrame = false;
    // The last frame found nothing to do until something happens: the clock
    // stopped with no uncovered view to draw again, or the device lost.
    bool m_bFrameIdle = false;
    CTimer* m_pTimer = nullptr;

private:
    HRESULT MakeFrame(bool bRedrawHeld);
    static CAppFramework* s_pApp;
    static IDirect3DDevice9* s_pGlobalDevice;
    static int s_nPauseCount;
    static int s_nFrames;
    static float s_fLastFrameStatsTime;
};
