// Drawing scene objects on the OpenGL test device and probing the picture:
// a camera looking at a point, where a world point lands among the pixels
// read back, a pixel's channels, the picture as a PNG for a person to look
// at, and a fixture for pictures of one figure.
#pragma once

#include "GlTestDevice.h"
#include "support/LogLines.h"

#include "environment/Lighting.h"
#include "scene/objects/GameObject.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gltest {

struct Rgb {
    int r, g, b;
};

inline Rgb Channels(D3DCOLOR c) { return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)}; }

// The sum of the three colour channels, 0 to 765.
inline int Brightness(D3DCOLOR c)
{
    const Rgb v = Channels(c);
    return v.r + v.g + v.b;
}

// How far a picture differs from a plain background, in brightness summed
// over every pixel: how strongly whatever was drawn on it shows.
inline long ContrastWith(const std::vector<D3DCOLOR>& pixels, D3DCOLOR background)
{
    long sum = 0;
    for (D3DCOLOR c : pixels)
        sum += std::abs(Brightness(c) - Brightness(background));
    return sum;
}

// Opaque, whatever alpha the device left in the pixels.
inline void WritePng(const std::string& path, const std::vector<D3DCOLOR>& pixels, UINT width, UINT height)
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(pixels.size() * 4);
    for (D3DCOLOR c : pixels) {
        const Rgb v = Channels(c);
        rgba.insert(rgba.end(), {std::uint8_t(v.r), std::uint8_t(v.g), std::uint8_t(v.b), 255});
    }
    stbi_write_png(path.c_str(), int(width), int(height), 4, rgba.data(), int(width) * 4);
}

// Sunlight from above, ahead and a little to the side, for the shaders and
// the fixed-function stages alike, on lit, culled and depth-tested drawing.
inline void LightLikeTheSun(IDirect3DDevice9* device)
{
    D3DXMATRIX light;
    D3DXMatrixIdentity(&light);
    D3DXVECTOR3 direction(0.3f, 0.5f, -0.8f);
    D3DXVec3Normalize(&direction, &direction);
    light._31 = direction.x;
    light._32 = direction.y;
    light._33 = direction.z;
    SetLightDirectionMatrix(&light);
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = {0.7f, 0.7f, 0.7f, 1};
    sun.Direction = direction;
    device->SetLight(0, &sun);
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0xFFA0A0A0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
}

// The world matrix of a camera at eye looking at the point.
inline D3DXMATRIX LookingAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
{
    D3DXMATRIX view, world;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixInverse(&world, nullptr, &view);
    return world;
}

// A new camera at eye looking at the point, made current with its view
// and projection on the device.
inline CCamera* NewCameraLooking(IDirect3DDevice9* device, const D3DXVECTOR3& eye, const D3DXVECTOR3& at,
    const D3DXVECTOR3& up)
{
    const D3DXMATRIX world = LookingAt(eye, at, up);
    auto* camera = new CCamera;
    camera->SetMatrix(&world);
    camera->UpdateProjectionMatrix();
    camera->BeginRender();
    device->SetTransform(D3DTS_VIEW, camera->GetViewMatrix());
    device->SetTransform(D3DTS_PROJECTION, camera->GetProjectionMatrix());
    return camera;
}

// A new camera at eye looking at the point, made the current camera and
// ready to draw through.
inline CCamera* NewCurrentCamera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
{
    const D3DXMATRIX world = LookingAt(eye, at, up);
    auto* camera = new CCamera;
    camera->SetMatrix(&world);
    camera->UpdateProjectionMatrix();
    camera->MakeCurrent();
    camera->BeginRender();
    return camera;
}

// The main camera (made when there is none) at eye looking at the point.
inline CCamera* AimMainCamera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
{
    const D3DXMATRIX world = LookingAt(eye, at, up);
    CCamera* camera = CCamera::GetMainCamera() ? CCamera::GetMainCamera() : new CCamera;
    camera->UpdateProjectionMatrix();
    camera->SetMatrix(&world);
    return camera;
}

inline D3DXMATRIX ViewProjection(const CCamera& camera)
{
    return *camera.GetViewMatrix() * *camera.GetProjectionMatrix();
}

// Where a world point lands in a picture of that size seen through the
// view and projection.
inline POINT Project(const D3DXMATRIX& viewProj, const D3DXVECTOR3& p, UINT width, UINT height)
{
    D3DXVECTOR3 clip;
    D3DXVec3TransformCoord(&clip, &p, &viewProj);
    return {LONG((clip.x + 1) / 2 * width), LONG((1 - clip.y) / 2 * height)};
}

inline D3DCOLOR PixelAt(const std::vector<D3DCOLOR>& pixels, POINT p, UINT width)
{
    return pixels[std::size_t(p.y) * width + std::size_t(p.x)];
}

// Every scene object drawn over a cleared sky through the main camera, as
// a frame of the program draws them; returns the pixels.
inline std::vector<D3DCOLOR> DrawAllObjects(const GlDevice& device, D3DCOLOR sky)
{
    IDirect3DDevice9* d = device.Get();
    CGameObject::IncrementFrameCount();
    if (CCamera* camera = CCamera::GetMainCamera())
        camera->BeginRender();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, sky, 1.0f, 0);
    d->BeginScene();
    CGameObject::RenderAll(d);
    d->EndScene();
    return device.Read();
}

// One object drawn alone over a cleared sky; returns the pixels.
inline std::vector<D3DCOLOR> DrawOneObject(const GlDevice& device, CGameObject* object, D3DCOLOR sky)
{
    IDirect3DDevice9* d = device.Get();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, sky, 1.0f, 0);
    d->BeginScene();
    object->Render(d);
    d->EndScene();
    return device.Read();
}

// Deletes every object and camera a test made and the device objects, and
// lets one frame pass, so that the next test starts from an empty scene with
// no main window.
inline void ForgetScene()
{
    CGameObject::DeleteAll();
    CCamera::DeleteAll();
    CGameObject::DeleteAllDeviceObjects();
    CGameObject::RestoreAllDeviceObjects(nullptr);
    CGameObject::SetMainWindow(nullptr);
    CGameObject::FrameMoveAll(0, 0, 1);
}

// A fixture for pictures of one figure drawn alone over a plain sky: a small
// square device, frames that move the scene on and draw the figure, each
// picture kept as a PNG to look at, and an empty scene again afterwards.
class OneFigurePixelsTest : public testing::Test {
protected:
    static constexpr UINT kSize = 160;
    static constexpr D3DCOLOR kSky = 0xFF3366AA;

    void SetUp() override
    {
        testsupport::StartEmptyLog();
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    }
    void TearDown() override { ForgetScene(); }

    void OpenDevice()
    {
        m_device = std::make_unique<GlDevice>(kSize, kSize);
        ASSERT_NE(nullptr, m_device->Get());
    }

    // The picture after a frame that moves the scene on by elapsed seconds.
    std::vector<D3DCOLOR> DrawFrame(CGameObject* figure, float elapsed, const std::string& pngPath)
    {
        m_time += elapsed;
        CGameObject::FrameMoveAll(m_time, elapsed, 1);
        std::vector<D3DCOLOR> pixels = DrawOneObject(*m_device, figure, kSky);
        WritePng(pngPath, pixels, kSize, kSize);
        return pixels;
    }

    std::unique_ptr<GlDevice> m_device;
    CCamera* m_camera = nullptr;
    float m_time = 0;
};

} // namespace gltest
