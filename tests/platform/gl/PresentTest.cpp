// Presenting the back buffer to a window.
#include "GlTestDevice.h"

#include "platform/gfx/gl/GlContext.h"

#include <chrono>
#include <memory>
#include <thread>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

namespace {

// The display maps a window and copies presented frames to it on its own
// time: on a busy machine that can take a while, so the checks wait for it.
constexpr auto kDisplayPatience = std::chrono::seconds(5);

void ShowAndWaitForExposure(QWindow& window)
{
    window.show();
    const auto deadline = std::chrono::steady_clock::now() + kDisplayPatience;
    while (!window.isExposed() && std::chrono::steady_clock::now() < deadline)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What the window shows in its middle, as the display has it.
QRgb ShownInTheMiddle(QWindow& window)
{
    QGuiApplication::processEvents();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    return shown.isNull() ? 0 : shown.pixel(shown.width() / 2, shown.height() / 2);
}

// Whether the window comes to show the colour in its middle; what it showed
// last otherwise.
bool ComesToShow(QWindow& window, D3DCOLOR color, QRgb* pShown)
{
    const auto deadline = std::chrono::steady_clock::now() + kDisplayPatience;
    do {
        *pShown = ShownInTheMiddle(window) | 0xFF000000u;
        if (gltest::ColorNear(*pShown, color))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

} // namespace

TEST(Present, TheBackBufferTakesTheWindowsSizeAndIsBlittedToIt)
{
    QWindow window;
    window.setSurfaceType(QSurface::OpenGLSurface);
    window.resize(120, 90);
    ShowAndWaitForExposure(window);
    HWND handle = reinterpret_cast<HWND>(&window);
    platform::gfx::SetPresentWindow(handle, &window);

    platform::gfx::DeviceTestHooks::Reset();
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.Windowed = TRUE;
    pp.hDeviceWindow = handle;
    pp.EnableAutoDepthStencil = TRUE;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(D3D_OK, d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, handle, 0x40, &pp, &device));
    EXPECT_EQ(UINT(120 * window.devicePixelRatio()), pp.BackBufferWidth);
    EXPECT_EQ(UINT(90 * window.devicePixelRatio()), pp.BackBufferHeight);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    EXPECT_EQ(D3D_OK, device->Present(nullptr, nullptr, nullptr, nullptr));
    // Drawing goes on after a present, in our own framebuffer.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    device->CreateOffscreenPlainSurface(pp.BackBufferWidth, pp.BackBufferHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
        &copy, nullptr);
    ASSERT_EQ(D3D_OK, device->GetRenderTargetData(backBuffer, copy));
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, 0);
    EXPECT_TRUE(gltest::ColorNear(static_cast<const D3DCOLOR*>(locked.pBits)[0], 0xFFFF0000));
    copy->UnlockRect();
    copy->Release();
    backBuffer->Release();
    device->Release();
    d3d->Release();
    platform::gfx::SetPresentWindow(handle, nullptr);
}

TEST(Present, EachFrameReachesTheWindowAndDrawingGoesOnWhenTheWindowIsGone)
{
    auto window = std::make_unique<QWindow>();
    window->setSurfaceType(QSurface::OpenGLSurface);
    window->resize(64, 48);
    ShowAndWaitForExposure(*window);
    HWND handle = reinterpret_cast<HWND>(window.get());
    platform::gfx::SetPresentWindow(handle, window.get());
    gltest::GlDevice device;
    ASSERT_NE(nullptr, device.Get());
    for (D3DCOLOR color : {0xFF00FF00u, 0xFFFF0000u, 0xFF0000FFu}) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0);
        ASSERT_EQ(D3D_OK, device->Present(nullptr, nullptr, handle, nullptr));
        QRgb shown = 0;
        EXPECT_TRUE(ComesToShow(*window, color, &shown)) << std::hex << color << " shows " << shown;
    }
    platform::gfx::SetPresentWindow(handle, nullptr);
    window.reset();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080, 1.0f, 0);
    EXPECT_TRUE(gltest::ColorNear(device.At(5, 5), 0xFF808080));
}
