// The demo scenario run through the whole program on OpenGL, for tests that
// look at its pictures: the program made in the demo folder on a stepped
// clock, frames read back from the back buffer, textures read out, and
// pictures written as PNG files for a person to look at.
#pragma once

#include "app/script/Scenario.h"
#include "app/shell/Talvex.h"
#include "environment/ParticleSystem.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageQueue.h"
#include "scene/objects/GameObject.h"
#include "support/DemoCopy.h"

#include <QApplication>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace demopicture {

struct Picture {
    UINT width = 0;
    UINT height = 0;
    std::vector<D3DCOLOR> pixels;

    D3DCOLOR At(int x, int y) const { return pixels[size_t(y) * width + size_t(x)]; }
    D3DCOLOR Middle() const { return At(int(width / 2), int(height / 2)); }
};

inline Picture ReadTexture(IDirect3DTexture9* texture)
{
    Picture picture;
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        return picture;
    picture.width = desc.Width;
    picture.height = desc.Height;
    for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < desc.Width; ++x)
            picture.pixels.push_back(
                reinterpret_cast<const D3DCOLOR*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x]);
    texture->UnlockRect(0);
    return picture;
}

inline Picture ReadBackBuffer(IDirect3DDevice9* device)
{
    IDirect3DSurface9* back = nullptr;
    if (device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK)
        return {};
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DTexture9* copy = nullptr;
    device->CreateTexture(desc.Width, desc.Height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    IDirect3DSurface9* level = nullptr;
    copy->GetSurfaceLevel(0, &level);
    EXPECT_EQ(D3D_OK, device->GetRenderTargetData(back, level));
    level->Release();
    back->Release();
    Picture picture = ReadTexture(copy);
    copy->Release();
    return picture;
}

inline void WritePng(const std::string& path, const Picture& picture)
{
    std::vector<std::uint8_t> rgba;
    for (D3DCOLOR c : picture.pixels)
        rgba.insert(rgba.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255});
    stbi_write_png(path.c_str(), int(picture.width), int(picture.height), 4, rgba.data(), int(picture.width) * 4);
}

// Whether two colours differ by more than the noise of the software
// rasteriser in any channel.
inline bool Differs(D3DCOLOR a, D3DCOLOR b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12)
            return true;
    return false;
}

class DemoPictureTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        // The program writes beside its scenario: it runs on a copy.
        m_demo.emplace();
        std::filesystem::current_path(m_demo->Path());
        platform::SteppedClock::Enable();
    }
    void TearDown() override
    {
        if (m_app) {
            m_app->Cleanup3D();
            DestroyWindow(m_app->GetHwnd());
            delete m_app;
        }
        CScenario::Destroy();
        CGameObject::DeleteAll();
        QApplication::processEvents();
        platform::ClearMessageQueue();
        CGameObject::SetMainWindow(nullptr);
        platform::SteppedClock::Disable();
        std::filesystem::current_path(m_previous);
        m_demo.reset();
    }

    // A scenario of the demo (the demo town unless named) and the program on
    // it, nothing drawn yet.
    void OpenDemo(const char* scenario = "demo.scn")
    {
        ASSERT_EQ(0, CScenario::Create(scenario));
        CGameObject::SetGameMode(CScenario::GetGameMode());
        m_app = new CTalvex();
        ASSERT_EQ(S_OK, m_app->Create(nullptr, 349));
    }
    // A scenario of the demo and the program on it, with its first frame drawn.
    void StartDemo(const char* scenario = "demo.scn")
    {
        ASSERT_NO_FATAL_FAILURE(OpenDemo(scenario));
        Frame(0.05);
    }

    // The demo's figures walk on between pictures taken moments apart, and
    // where they walk differs from run to run: one that strays in front of
    // a spot compared, or under a click, makes the test fail now and then.
    static void RemoveWalkers()
    {
        std::vector<CGameObject*> walkers;
        for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
            if (p->GetType() == OBJTYPE_TINY || p->GetType() == OBJTYPE_ROUTEDANIMATEDMESH)
                walkers.push_back(p);
        for (CGameObject* p : walkers)
            CGameObject::DeleteIfAlive(p);
    }

    // The fire burning in the demo town's square.
    static CParticleSystem* Fire()
    {
        for (CParticleSystem* p = CParticleSystem::GetFirstParticleSystem(); p; p = p->GetNextParticleSystem())
            if (std::string(p->GetTypeName()) == "Fire.par")
                return p;
        return nullptr;
    }

    Picture Frame(double seconds)
    {
        platform::SteppedClock::Advance(seconds);
        QApplication::processEvents();
        EXPECT_EQ(S_OK, m_app->RenderFrame());
        return ReadBackBuffer(m_app->GetDevice());
    }


    CTalvex* m_app = nullptr;
    std::filesystem::path m_previous;
    std::optional<testsupport::DemoCopy> m_demo;
};

} // namespace demopicture
