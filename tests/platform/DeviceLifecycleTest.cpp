// Creation with behaviour-flag fallbacks, loss and reset on the null backend.
#include "NullDevice.h"

#include <gtest/gtest.h>

#include <vector>

using nulltest::NullDevice;

namespace {

// The order in which the application tries to create its device.
const DWORD kAttempts[] = {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE,
    D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING};

// Walks kAttempts in order and returns the first flags the backend accepts. A return of 0 means
// that none worked, which cannot be confused with a success because each entry has at least one
// bit set.
DWORD FirstFlagsThatCreate(IDirect3D9* d3d)
{
    for (DWORD flags : kAttempts) {
        // Each attempt starts from fresh parameters, since CreateDevice writes the size and format
        // it chose back into them.
        D3DPRESENT_PARAMETERS pp{};
        pp.Windowed = TRUE;
        IDirect3DDevice9* device = nullptr;
        if (SUCCEEDED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, flags, &pp, &device))) {
            // Only the flags are of interest, so the device goes at once and the next case starts
            // without one.
            device->Release();
            return flags;
        }
    }
    return 0;
}

} // namespace

TEST(DeviceCreation, FailingAttemptsFallBackInTheProgramsOrder)
{
    struct Case {
        std::vector<DWORD> failing;
        DWORD created;
    };
    // Each row refuses one more attempt: 0x50 is hardware with pure device, 0x40 hardware, 0x80
    // mixed, 0x20 software. Flags are compared as a whole, not bit by bit: refusing 0x50 still
    // lets 0x40 through, although both share the hardware bit. The last row refuses all four and
    // expects 0.
    const Case cases[] = {{{}, 0x50}, {{0x50}, 0x40}, {{0x50, 0x40}, 0x80}, {{0x50, 0x40, 0x80}, 0x20},
        {{0x50, 0x40, 0x80, 0x20}, 0}};
    NullDevice owner;
    for (const Case& c : cases) {
        auto& hooks = platform::gfx::DeviceTestHooks::Get();
        // Assigning replaces the whole set, so no refusal is carried over from the row before.
        hooks.failingBehaviorFlags = {c.failing.begin(), c.failing.end()};
        EXPECT_EQ(c.created, FirstFlagsThatCreate(owner.D3D())) << c.failing.size() << " failing";
    }
}

TEST(DeviceCreation, ZeroSizedBackBufferTakesTheWindowSizeAndUnknownFormatTheDesktops)
{
    // No NullDevice is used here, so the test picks the backend itself, before Direct3DCreate9,
    // and puts the hooks back at its end.
    platform::gfx::DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    // Width, height and format stay zero, and zero is also D3DFMT_UNKNOWN; these are the fields
    // CreateDevice has to fill in.
    pp.Windowed = TRUE;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(D3D_OK, d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0x40, &pp, &device));
    EXPECT_GT(pp.BackBufferWidth, 0u);
    EXPECT_GT(pp.BackBufferHeight, 0u);
    EXPECT_EQ(D3DFMT_X8R8G8B8, pp.BackBufferFormat);
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_EQ(D3D_OK, device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer));
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    // The surface itself must have the reported width; otherwise pp could be filled in while the
    // back buffer kept another size.
    EXPECT_EQ(pp.BackBufferWidth, desc.Width);
    // GetBackBuffer handed out a reference. It goes back before the device is released, whose
    // count is then expected to reach 0.
    backBuffer->Release();
    EXPECT_EQ(0u, device->Release());
    d3d->Release();
    platform::gfx::DeviceTestHooks::Reset();
}

TEST(DeviceCapabilities, ShaderVersionsFollowTheTestOverride)
{
    struct Case {
        DWORD version;
        DWORD major, minor;
    };
    // The override packs the major version in the second byte and the minor in the lowest: 0x200
    // is 2.0, 0x101 is 1.1, and 0 stands for no shaders.
    for (const Case& c : {Case{0x200, 2, 0}, Case{0x101, 1, 1}, Case{0, 0, 0}}) {
        NullDevice device;
        // The override is set after the device exists, so GetDeviceCaps has to look it up when
        // called rather than at creation.
        platform::gfx::DeviceTestHooks::Get().shaderVersion = c.version;
        D3DCAPS9 caps;
        device->GetDeviceCaps(&caps);
        // Direct3D marks the shader type in the upper half of the version word, so the masks are
        // needed: 0xFFFE0101 shifted by 8 and masked gives major 1.
        EXPECT_EQ(c.major, (caps.VertexShaderVersion >> 8) & 0xFF);
        EXPECT_EQ(c.minor, caps.VertexShaderVersion & 0xFF);
        EXPECT_EQ(c.major, (caps.PixelShaderVersion >> 8) & 0xFF);
    }
}

TEST(DeviceLoss, LostDeviceSkipsFramesUntilItCanBeReset)
{
    NullDevice device;
    auto& recorder = device.Recorder();
    const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // One call does one of three things: report the loss, reset without drawing, or draw one
    // triangle and present. The draw count therefore tells which path was taken.
    auto frame = [&] {
        // The application's frame: skip while lost, reset when it may.
        const HRESULT level = device->TestCooperativeLevel();
        if (level == D3DERR_DEVICELOST)
            return level;
        if (level == D3DERR_DEVICENOTRESET)
            return device->Reset(&device.Parameters());
        device->BeginScene();
        device->SetFVF(D3DFVF_XYZ);
        // The stride of 12 bytes is three floats, the position that D3DFVF_XYZ describes.
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12);
        device->EndScene();
        return device->Present(nullptr, nullptr, nullptr, nullptr);
    };
    EXPECT_EQ(D3D_OK, frame());
    device->SimulateLoss();
    EXPECT_EQ(D3DERR_DEVICELOST, frame());
    EXPECT_EQ(D3DERR_DEVICELOST, frame());
    // The count is still 1 from the first frame, as both lost frames returned before drawing.
    EXPECT_EQ(1, recorder.DrawCount());
    // Calls made while lost succeed and do nothing.
    EXPECT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12));
    // Present is where the loss shows: the draw above answers D3D_OK in the same state.
    EXPECT_EQ(D3DERR_DEVICELOST, device->Present(nullptr, nullptr, nullptr, nullptr));
    // A lost device cannot be reset yet; SimulateResetPossible has to move it to
    // D3DERR_DEVICENOTRESET first.
    EXPECT_EQ(D3DERR_DEVICELOST, device->Reset(&device.Parameters()));
    device->SimulateResetPossible();
    EXPECT_EQ(D3D_OK, frame());  // this frame only resets
    EXPECT_EQ(1, recorder.DrawCount());
    EXPECT_EQ(D3D_OK, frame());
    EXPECT_EQ(2, recorder.DrawCount());
    // Only the successful reset counts, not the one refused while the device was lost.
    EXPECT_EQ(1, device->ResetCount());
}

TEST(DeviceReset, RefusedWhileDefaultPoolObjectsLiveAndKeepsManagedOnes)
{
    NullDevice device;
    IDirect3DVertexBuffer9* dynamic = nullptr;
    IDirect3DTexture9* target = nullptr;
    IDirect3DTexture9* managed = nullptr;
    device->CreateVertexBuffer(96, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_DEFAULT, &dynamic, nullptr);
    device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr);
    device->CreateTexture(16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr);
    // Both bindings are left in place on purpose. The stream is never cleared by the test, yet the
    // later reset succeeds, so a binding alone does not hold it up.
    device->SetStreamSource(0, dynamic, 0, 12);
    device->SetTexture(0, managed);

    // Objects the program forgot to release make the reset fail.
    EXPECT_EQ(D3DERR_INVALIDCALL, device->Reset(&device.Parameters()));
    // A refused reset leaves the device needing one, although it was never lost.
    EXPECT_EQ(D3DERR_DEVICENOTRESET, device->TestCooperativeLevel());
    dynamic->Release();
    // One remaining default-pool object, the render target, is enough to refuse again.
    EXPECT_EQ(D3DERR_INVALIDCALL, device->Reset(&device.Parameters()));
    target->Release();
    EXPECT_EQ(D3D_OK, device->Reset(&device.Parameters()));
    EXPECT_EQ(D3D_OK, device->TestCooperativeLevel());

    // The reset put the states back to their defaults and unbound everything.
    IDirect3DTexture9* bound = reinterpret_cast<IDirect3DTexture9*>(1);
    // The pointer starts as a non-null dummy, so the null below can only come from GetTexture
    // writing it.
    device->GetTexture(0, &bound);
    EXPECT_EQ(nullptr, bound);
    D3DLOCKED_RECT locked;
    // The managed texture was not released before the reset and must still be lockable afterwards.
    EXPECT_EQ(D3D_OK, managed->LockRect(0, &locked, nullptr, 0));
    managed->UnlockRect(0);
    managed->Release();
}

TEST(DeviceReset, NewSizeResizesTheBackBufferAndTheViewport)
{
    NullDevice device(320, 240);
    // Parameters() gives access to the stored structure, so these edits are what Reset receives.
    device.Parameters().BackBufferWidth = 800;
    device.Parameters().BackBufferHeight = 600;
    ASSERT_EQ(D3D_OK, device->Reset(&device.Parameters()));
    EXPECT_EQ(1, device->ResetCount());
    IDirect3DSurface9* backBuffer = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    backBuffer->Release();
    EXPECT_EQ(800u, desc.Width);
    EXPECT_EQ(600u, desc.Height);
    D3DVIEWPORT9 viewport;
    // No SetViewport call is made: the reset alone has to stretch the viewport from 320x240 to the
    // new back buffer.
    device->GetViewport(&viewport);
    EXPECT_EQ(800u, viewport.Width);
    EXPECT_EQ(600u, viewport.Height);
}

TEST(DeviceRelease, ObjectsHeldAfterTheDeviceIsGoneStaySafeToRelease)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    {
        NullDevice device;
        device->CreateVertexBuffer(36, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &buffer, nullptr);
        // The buffer is still bound when the device goes at the end of this scope, so tearing down
        // the device must also deal with the binding.
        device->SetStreamSource(0, buffer, 0, 12);
    }
    IDirect3DDevice9* owner = reinterpret_cast<IDirect3DDevice9*>(1);
    // The buffer outlives its device and must answer with an error instead of a pointer to a
    // destroyed object.
    EXPECT_EQ(D3DERR_INVALIDCALL, buffer->GetDevice(&owner));
    // Zero shows that the test held the last reference and that the stream binding left none
    // behind.
    EXPECT_EQ(0u, buffer->Release());
}
