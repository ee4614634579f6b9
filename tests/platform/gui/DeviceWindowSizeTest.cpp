// A device asked for a back buffer of zero size takes its window's client
// area as the window stands then, shown or not. The program makes its device
// for a window it has placed but not yet shown: a back buffer of any other
// size would be thrown away, with every object on the device, the moment
// the window appears.
#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

LRESULT PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class DeviceWindowSizeTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::gfx::DeviceTestHooks::Reset();
        platform::gfx::DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
        WNDCLASS windowClass{0, PlainProc, nullptr, nullptr, "Device Size Test Window"};
        RegisterClass(&windowClass);
        m_window = CreateWindow("Device Size Test Window", "Test", WS_POPUP, 20, 30, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(nullptr, m_window);
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
    }
    void TearDown() override
    {
        if (m_device)
            m_device->Release();
        if (m_d3d)
            m_d3d->Release();
        DestroyWindow(m_window);
        QApplication::processEvents();
        platform::gfx::DeviceTestHooks::Reset();
    }

    D3DPRESENT_PARAMETERS ZeroSized() const
    {
        D3DPRESENT_PARAMETERS pp{};
        pp.Windowed = TRUE;
        pp.hDeviceWindow = m_window;
        return pp;
    }

    HWND m_window = nullptr;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};

TEST_F(DeviceWindowSizeTest, aZeroSizedBackBufferIsTheClientAreaAtCreationAndAtEveryReset)
{
    // Placed while hidden, as the program places its main window from the
    // saved rectangle before it makes the device.
    SetWindowPos(m_window, nullptr, 20, 30, 420, 260, SWP_NOZORDER);
    D3DPRESENT_PARAMETERS pp = ZeroSized();
    ASSERT_EQ(D3D_OK, m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_window,
                                          D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &m_device));
    EXPECT_EQ(420u, pp.BackBufferWidth);
    EXPECT_EQ(260u, pp.BackBufferHeight);

    const struct {
        int width, height;
        UINT askedWidth, askedHeight;
        UINT expectedWidth, expectedHeight;
    } kResets[] = {
        {500, 300, 0, 0, 500, 300},     // both from the window
        {510, 310, 640, 0, 640, 310},   // only the zero one
        {520, 320, 333, 222, 333, 222}, // a size given is kept
    };
    for (const auto& r : kResets) {
        SetWindowPos(m_window, nullptr, 20, 30, r.width, r.height, SWP_NOZORDER);
        D3DPRESENT_PARAMETERS again = ZeroSized();
        again.BackBufferWidth = r.askedWidth;
        again.BackBufferHeight = r.askedHeight;
        ASSERT_EQ(D3D_OK, m_device->Reset(&again)) << r.width;
        EXPECT_EQ(r.expectedWidth, again.BackBufferWidth) << r.width;
        EXPECT_EQ(r.expectedHeight, again.BackBufferHeight) << r.width;
        IDirect3DSurface9* backBuffer = nullptr;
        ASSERT_EQ(D3D_OK, m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer));
        D3DSURFACE_DESC desc{};
        backBuffer->GetDesc(&desc);
        backBuffer->Release();
        EXPECT_EQ(r.expectedWidth, desc.Width) << r.width;
        EXPECT_EQ(r.expectedHeight, desc.Height) << r.width;
    }
}

} // namespace
