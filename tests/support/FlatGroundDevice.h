// The GL test device over flat ground, for the effects drawn on the terrain:
// a device of a shader version made the scene objects' device, an empty log
// and a 201 x 201 grid at one height opened as the terrain; and the closing
// that leaves the next test a scene without either.
#pragma once

#include "platform/gl/GlTestDevice.h"

#include "platform/gfx/DeviceTestHooks.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "terrain/Terrain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

// The ground is written as ground.sem into the folder.
inline void OpenDeviceOverFlatGround(std::unique_ptr<gltest::GlDevice>* device, UINT width, UINT height,
                                     DWORD shaderVersion, float ground, const std::filesystem::path& folder)
{
    platform::gfx::DeviceTestHooks::Reset();
    *device = std::make_unique<gltest::GlDevice>(width, height);
    platform::gfx::DeviceTestHooks::Get().shaderVersion = shaderVersion;
    ASSERT_NE(nullptr, (*device)->Get());
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    CGameObject::RestoreAllDeviceObjects((*device)->Get());
    StartEmptyLog();
    const std::string path = (folder / "ground.sem").string();
    ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(201, 201, 1.0f, [ground](int, int) { return ground; })));
    ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
}

// Lit, depth-tested drawing under a grey ambient: set once the effects'
// own device objects are made.
inline void LightEffectsOverGround(IDirect3DDevice9* device)
{
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF808080);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
}

// After the test has let go of its own objects and effects.
inline void CloseDeviceOverFlatGround(std::unique_ptr<gltest::GlDevice>* device)
{
    CTerrain::CloseDEMfile();
    CGameObject::DeleteAllDeviceObjects();
    CGameObject::RestoreAllDeviceObjects(nullptr);
    CGameObject::SetMainWindow(nullptr);
    device->reset();
    platform::gfx::DeviceTestHooks::Reset();
}

} // namespace testsupport
