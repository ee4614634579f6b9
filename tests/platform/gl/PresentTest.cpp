// Presenting the back buffer to a window.
#include "GlTestDevice.h"

#include "platform/gfx/DeviceState.h"
#include "platform/gfx/gl/GlContext.h"

#include <chrono>
#include <memory>
#include <vector>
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

// Tests running side by side share one display and, with no window manager,
// open their windows at its top-left corner, where they would cover this
// one's pixels: it opens near the far corner instead.
void ShowAndWaitForExposure(QWindow& window)
{
    const QRect screen = window.screen()->geometry();
    window.setPosition(screen.right() - window.width() - 40, screen.bottom() - window.height() - 40);
    window.show();
    const auto deadline = std::chrono::steady_clock::now() + kDisplayPatience;
    while (!window.isExposed() && std::chrono::steady_clock::now() < deadline)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What the window shows at a point given in parts of its width and height,
// as the display has it.
QRgb ShownAt(QWindow& window, double across, double down)
{
    QGuiApplication::processEvents();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    return shown.isNull() ? 0 : shown.pixel(int(shown.width() * across), int(shown.height() * down));
}

// Whether the window comes to show the colour there (in its middle unless
// told); what it showed last otherwise.
bool ComesToShow(QWindow& window, D3DCOLOR color, QRgb* pShown, double across = 0.5, double down = 0.5)
{
    const auto deadline = std::chrono::steady_clock::now() + kDisplayPatience;
    do {
        *pShown = ShownAt(window, across, down) | 0xFF000000u;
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

namespace {

struct SceneVertex {
    float x, y, z;
    D3DCOLOR color;
};

// A picture that is different upside down and mirrored: a red top-left
// quarter cleared over blue; in the bottom-right quarter's viewport a
// clockwise green triangle over its upper left half, and a
// counter-clockwise one over the lower right that culling leaves out; in
// the top-right quarter a point sprite with a yellow top and a cyan bottom.
void DrawOneWayPicture(IDirect3DDevice9* device, UINT width, UINT height, IDirect3DTexture9* sprite)
{
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF0000FF, 1.0f, 0);
    const D3DRECT topLeft = {0, 0, LONG(width / 2), LONG(height / 2)};
    device->Clear(1, &topLeft, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    const D3DVIEWPORT9 quarter = {width / 2, height / 2, width / 2, height / 2, 0.0f, 1.0f};
    device->SetViewport(&quarter);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    const SceneVertex triangles[6] = {{-1, 1, 0.5f, 0xFF00FF00}, {1, 1, 0.5f, 0xFF00FF00}, {-1, -1, 0.5f, 0xFF00FF00},
        {1, 1, 0.5f, 0xFFFFFFFF}, {-1, -1, 0.5f, 0xFFFFFFFF}, {1, -1, 0.5f, 0xFFFFFFFF}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, triangles, sizeof(SceneVertex));
    const D3DVIEWPORT9 whole = {0, 0, width, height, 0.0f, 1.0f};
    device->SetViewport(&whole);
    device->SetTexture(0, sprite);
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSIZE, platform::gfx::FloatBits(16.0f));
    const SceneVertex point = {0.5f, 0.5f, 0.5f, 0xFFFFFFFF};
    device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(SceneVertex));
    device->SetTexture(0, nullptr);
}

IDirect3DTexture9* YellowOverCyan(IDirect3DDevice9* device)
{
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    auto* rows = static_cast<D3DCOLOR*>(locked.pBits);
    rows[0] = rows[1] = 0xFFFFFF00;
    rows[locked.Pitch / 4] = rows[locked.Pitch / 4 + 1] = 0xFF00FFFF;
    texture->UnlockRect(0);
    return texture;
}

} // namespace

TEST(Present, DrawnStraightIntoAWindowOfItsSizeTheFrameIsTheSameAndTheRightWayUp)
{
    platform::gfx::DeviceTestHooks::Reset();
    QWindow window;
    platform::gfx::PreparePresentWindow(&window);
    window.resize(96, 64);
    ShowAndWaitForExposure(window);
    HWND handle = reinterpret_cast<HWND>(&window);
    platform::gfx::SetPresentWindow(handle, &window);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.Windowed = TRUE;
    pp.hDeviceWindow = handle;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(D3D_OK, d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, handle, 0x40, &pp, &device));
    const UINT width = pp.BackBufferWidth, height = pp.BackBufferHeight;
    gltest::GlDevice offscreen(width, height);
    ASSERT_NE(nullptr, offscreen.Get());

    IDirect3DTexture9* sprite = YellowOverCyan(offscreen.Get());
    DrawOneWayPicture(offscreen.Get(), width, height, sprite);
    sprite->Release();
    const std::vector<D3DCOLOR> expected = offscreen.Read();
    const auto at = [&](UINT x, UINT y) { return expected[y * width + x]; };
    EXPECT_TRUE(gltest::ColorNear(at(width / 4, height / 4), 0xFFFF0000));
    EXPECT_TRUE(gltest::ColorNear(at(width / 4, height * 3 / 4), 0xFF0000FF));
    EXPECT_TRUE(gltest::ColorNear(at(width * 3 / 4, height / 4 - 4), 0xFFFFFF00));
    EXPECT_TRUE(gltest::ColorNear(at(width * 3 / 4, height / 4 + 4), 0xFF00FFFF));
    EXPECT_TRUE(gltest::ColorNear(at(width / 2 + 4, height / 2 + 4), 0xFF00FF00));
    EXPECT_TRUE(gltest::ColorNear(at(width - 4, height - 4), 0xFF0000FF));

    sprite = YellowOverCyan(device);
    DrawOneWayPicture(device, width, height, sprite);
    sprite->Release();
    // Read back before the present: the same rows as the offscreen picture.
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    ASSERT_EQ(D3D_OK, device->GetRenderTargetData(backBuffer, copy));
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    int differing = 0;
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x)
            differing += !gltest::ColorNear(static_cast<const D3DCOLOR*>(locked.pBits)[y * (locked.Pitch / 4) + x],
                expected[y * width + x], 1);
    EXPECT_EQ(0, differing);
    copy->UnlockRect();
    copy->Release();
    backBuffer->Release();

    // The present is a swap: nothing is copied, no pixel runs.
    platform::gfx::DrawStatistics present;
    platform::gfx::DeviceTestHooks::Get().drawStatistics = [&present](const platform::gfx::DrawStatistics& s) {
        present = s;
    };
    ASSERT_EQ(D3D_OK, device->Present(nullptr, nullptr, nullptr, nullptr));
    platform::gfx::DeviceTestHooks::Get().drawStatistics = nullptr;
    EXPECT_EQ(platform::gfx::DrawStatistics::Kind::Present, present.kind);
    if (present.counted) {
        EXPECT_EQ(0u, present.fragments);
    }
    QRgb shown = 0;
    EXPECT_TRUE(ComesToShow(window, 0xFFFF0000, &shown, 0.25, 0.25)) << std::hex << shown;
    EXPECT_TRUE(ComesToShow(window, 0xFF0000FF, &shown, 0.25, 0.75)) << std::hex << shown;
    device->Release();
    d3d->Release();
    platform::gfx::SetPresentWindow(handle, nullptr);
}
