// The device side of the application frame: creation with its fallbacks,
// reset, resize, one frame, the multisample dialog and release.
#include "app/log/Log.h"
#include "app/services/CleanEnd.h"
#include "app/services/RegistrySettings.h"
#include "app/shell/AppFramework.h"
#include "app/shell/SelectDeviceDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Process.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kDeviceSettingsSection = "D3D Device Settings";

struct BehaviorAttempt {
    DWORD flags;
    const char* line;
};

// Tried in this order until one makes a device.
constexpr BehaviorAttempt kAttempts[] = {
    {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE,
     "Created a D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE D3D device"},
    {D3DCREATE_HARDWARE_VERTEXPROCESSING, "Created a D3DCREATE_HARDWARE_VERTEXPROCESSING D3D device"},
    {D3DCREATE_MIXED_VERTEXPROCESSING, "Created a D3DCREATE_MIXED_VERTEXPROCESSING D3D device"},
    {D3DCREATE_SOFTWARE_VERTEXPROCESSING, "Created a D3DCREATE_SOFTWARE_VERTEXPROCESSING D3D device"},
};

} // namespace

void CAppFramework::FillPresentParameters()
{
    m_d3dpp = D3DPRESENT_PARAMETERS{};
    // Zero sizes: the device takes the client area and writes it back.
    m_d3dpp.BackBufferWidth = 0;
    m_d3dpp.BackBufferHeight = 0;
    m_d3dpp.BackBufferFormat = D3DFMT_UNKNOWN;
    m_d3dpp.BackBufferCount = 1;
    m_d3dpp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    m_d3dpp.hDeviceWindow = m_hWnd;
    m_d3dpp.Windowed = TRUE;
    m_d3dpp.EnableAutoDepthStencil = TRUE;
    m_d3dpp.AutoDepthStencilFormat = D3DFMT_D24S8;
    m_d3dpp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (ReadRegistryFlag(kDeviceSettingsSection, "Always use", false)) {
        // The multisample dialog stores none or the non-maskable type, and
        // a quality level the device offers.
        m_d3dpp.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(ReadRegistryChoice(
            kDeviceSettingsSection, "Multi-sample type", D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_NONE,
            D3DMULTISAMPLE_NONMASKABLE));
        DWORD levels = 0;
        if (m_pD3D)
            m_pD3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_d3dpp.BackBufferFormat, TRUE,
                                               D3DMULTISAMPLE_NONMASKABLE, &levels);
        m_d3dpp.MultiSampleQuality =
            ReadRegistryChoice(kDeviceSettingsSection, "Multi-sample quality", 0, 0, std::max<DWORD>(levels, 1) - 1);
    }
}

HRESULT CAppFramework::TryCreateDevice()
{
    HRESULT hr = E_FAIL;
    for (const BehaviorAttempt& attempt : kAttempts) {
        hr = m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_hWndFocus, attempt.flags, &m_d3dpp,
            &m_pd3dDevice);
        if (SUCCEEDED(hr) && m_pd3dDevice) {
            LogPrint(attempt.line, false);
            return S_OK;
        }
    }
    return FAILED(hr) ? hr : E_FAIL;
}

HRESULT CAppFramework::InitializeDevice()
{
    if (!m_pD3D || FAILED(TryCreateDevice())) {
        MessageBox(nullptr, "Error creating device", "Cannot create a D3D device. The program will now exit.",
            MB_ICONERROR | MB_OK);
        MarkCleanEnd();
        ExitProcess(1);
    }
    SetGlobalDevice(m_pd3dDevice);

    platform::PlaceWindowFrame(m_hWnd, m_rcWindowBounds);
    char line[80];
    std::snprintf(line, sizeof line, "Created a %d X %d window.", int(m_d3dpp.BackBufferWidth),
        int(m_d3dpp.BackBufferHeight));
    LogPrint(line, false);

    m_pd3dDevice->GetDeviceCaps(&m_d3dCaps);
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(m_pd3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        backBuffer->GetDesc(&m_d3dsdBackBuffer);
        backBuffer->Release();
    }

    HRESULT hr = InitDeviceObjects();
    if (SUCCEEDED(hr))
        hr = RestoreDeviceObjects();
    if (SUCCEEDED(hr)) {
        m_bActive = true;
        D3DADAPTER_IDENTIFIER9 adapter{};
        m_pD3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &adapter);
        LogPrint(adapter.Description, false);
        return S_OK;
    }
    InvalidateDeviceObjects();
    DeleteDeviceObjects();
    ReleaseDevice();
    return hr;
}

void CAppFramework::ReleaseDevice()
{
    if (m_pd3dDevice)
        m_pd3dDevice->Release();
    m_pd3dDevice = nullptr;
    SetGlobalDevice(nullptr);
}

HRESULT CAppFramework::ResetDevice()
{
    HRESULT hr = InvalidateDeviceObjects();
    if (FAILED(hr))
        return hr;
    hr = m_pd3dDevice->Reset(&m_d3dpp);
    if (FAILED(hr))
        return hr;
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(m_pd3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        backBuffer->GetDesc(&m_d3dsdBackBuffer);
        backBuffer->Release();
    }
    hr = RestoreDeviceObjects();
    if (FAILED(hr))
        return hr;
    char line[80];
    std::snprintf(line, sizeof line, "Resized window to %d X %d.", int(m_d3dpp.BackBufferWidth),
        int(m_d3dpp.BackBufferHeight));
    LogPrint(line, false);
    return S_OK;
}

void CAppFramework::HandleSizeChange(bool bForce)
{
    if (!m_hWnd || !m_bActive)
        return;
    ReadWindowRects();
    // Measured against the back buffer, not the last client rectangle: a
    // window sized while hidden has its new rectangle before the device
    // ever heard of it.
    const bool sameSize = LONG(m_d3dpp.BackBufferWidth) == m_rcWindowClient.right - m_rcWindowClient.left &&
                          LONG(m_d3dpp.BackBufferHeight) == m_rcWindowClient.bottom - m_rcWindowClient.top;
    if (!bForce && sameSize)
        return;
    Pause(true);
    m_d3dpp.BackBufferWidth = UINT(m_rcWindowClient.right - m_rcWindowClient.left);
    m_d3dpp.BackBufferHeight = UINT(m_rcWindowClient.bottom - m_rcWindowClient.top);
    if (m_pd3dDevice && FAILED(ResetDevice()))
        ShowFrameworkError(D3DAPPERR_RESETFAILED, MSGERR_APPMUSTEXIT);
    Pause(false);
}

HRESULT CAppFramework::RenderFrame(bool bRedrawHeld)
{
    m_bInFrame = true;
    m_bFrameIdle = false;
    const HRESULT hr = MakeFrame(bRedrawHeld);
    m_bInFrame = false;
    return hr;
}

HRESULT CAppFramework::MakeFrame(bool bRedrawHeld)
{
    if (!m_pd3dDevice)
        return E_FAIL;
    HRESULT hr = m_pd3dDevice->TestCooperativeLevel();
    if (hr == D3DERR_DEVICELOST) {
        m_bFrameIdle = true;
        return S_OK;
    }
    if (hr == D3DERR_DEVICENOTRESET) {
        D3DDISPLAYMODE mode{};
        m_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
        m_d3dpp.BackBufferFormat = mode.Format;
        // This frame only resets; the next one draws.
        return ResetDevice();
    }
    if (FAILED(hr))
        return hr;

    float elapsed = 0.0f;
    LONGLONG ticks = 0, ticksPerSecond = 0;
    float time = m_pTimer->GetTimes(&elapsed, &ticks, &ticksPerSecond);
    if (ticks == m_llLastTicks) {
        // The clock stands still (a drag holds the simulation): nothing moves
        // on, yet a view uncovered meanwhile shows its last frame again
        // rather than what lay over it.
        if (!bRedrawHeld || !m_bExposedSinceFrame) {
            // Only a stopped clock: a running one reads the same tick again
            // when frames come faster than it ticks.
            m_bFrameIdle = m_pTimer->IsStopped();
            return S_OK;
        }
        m_bExposedSinceFrame = false;
        return RedrawHeldFrame();
    }
    m_bExposedSinceFrame = false;
    m_llLastTicks = ticks;
    m_llTicksPerSecond = ticksPerSecond;
    if (m_pTimer->GetFixedTimeStep() > 0.0f) {
        m_fTime += m_pTimer->GetFixedTimeStep();
        m_fElapsedTime = m_pTimer->GetFixedTimeStep();
    } else {
        m_fTime = time;
        m_fElapsedTime = elapsed;
    }
    if (FAILED(hr = FrameMove()))
        return hr;
    // A close inside the frame (a failed device reset's error) has released
    // the device and the timer: nothing of the frame runs on.
    if (!m_pd3dDevice || !m_pTimer)
        return S_OK;
    if (FAILED(hr = Render()))
        return hr;
    UpdateFrameStats();
    return S_OK;
}

void CAppFramework::UpdateFrameStats()
{
    m_fAbsoluteTime = m_pTimer->GetAbsoluteTime();
    // A clock that reads earlier than the last count (one started afresh for
    // a new application in the same process) starts the count again, or the
    // rate would wait until it caught up with the old clock.
    if (m_fAbsoluteTime < s_fLastFrameStatsTime) {
        s_fLastFrameStatsTime = m_fAbsoluteTime;
        s_nFrames = 0;
    }
    ++s_nFrames;
    if (m_fAbsoluteTime - s_fLastFrameStatsTime <= 1.0f)
        return;
    m_fFPS = float(s_nFrames) / (m_fAbsoluteTime - s_fLastFrameStatsTime);
    s_fLastFrameStatsTime = m_fAbsoluteTime;
    s_nFrames = 0;
    D3DDISPLAYMODE mode{};
    m_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    std::snprintf(m_strFrameStats, sizeof m_strFrameStats, "%.02f fps (%dx%dx%d)", m_fFPS,
        int(m_d3dpp.BackBufferWidth), int(m_d3dpp.BackBufferHeight), mode.Format == D3DFMT_X8R8G8B8 ? 32 : 16);
}

HRESULT CAppFramework::SelectDevice()
{
    CSelectDeviceDialog dialog(m_pD3D, &m_d3dpp, m_hWnd);
    if (dialog.Run() != IDOK)
        return S_OK;
    InvalidateDeviceObjects();
    DeleteDeviceObjects();
    if (m_pd3dDevice && m_pd3dDevice->Release() > 0) {
        m_pd3dDevice = nullptr;
        SetGlobalDevice(nullptr);
        ShowFrameworkError(D3DAPPERR_NONZEROREFCOUNT, MSGERR_APPMUSTEXIT);
        return S_OK;
    }
    m_pd3dDevice = nullptr;
    SetGlobalDevice(nullptr);
    HRESULT hr = InitializeDevice();
    if (FAILED(hr))
        ShowFrameworkError(hr, MSGERR_APPMUSTEXIT);
    return S_OK;
}

HRESULT CAppFramework::Cleanup3D()
{
    m_bActive = false;
    m_bReady = false;
    if (m_pd3dDevice) {
        InvalidateDeviceObjects();
        DeleteDeviceObjects();
        DWORD left = m_pd3dDevice->Release();
        m_pd3dDevice = nullptr;
        SetGlobalDevice(nullptr);
        if (left > 0)
            return ShowFrameworkError(D3DAPPERR_NONZEROREFCOUNT, MSGERR_APPMUSTEXIT);
        if (m_pD3D)
            m_pD3D->Release();
        m_pD3D = nullptr;
    }
    return Cleanup();
}
