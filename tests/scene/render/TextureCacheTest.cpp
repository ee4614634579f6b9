/*
 * Checks a cache of textures that are loaded from files, shared by name and counted by reference.
 * Each test writes or names files in a temporary folder, acquires entries on a null-backend
 * device, and looks at the shared pointers, the list and the log. The entries live in static state
 * of the cache, not in the fixture, so every Acquire needs its own Release before the test ends.
 * TearDown checks that the cache is empty before it lets go of the device.
 */
#include "scene/render/TextureCache.h"

#include "platform/gfx/DeviceTestHooks.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// A 2 x 2 uncompressed true-colour TGA file.
void WriteTga(const std::string& path)
{
    const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28};
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < 4; ++i)
        out.write("\x10\x20\x30\xFF", 4);
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::gfx::DeviceTestHooks::Reset();
        // Chosen before Direct3DCreate9 and CreateDevice, so that the objects they make are
        // created with this backend already set.
        platform::gfx::DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        pp.Windowed = TRUE;
        m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0x40, &pp, &m_device);
        testsupport::StartEmptyLog();
        WriteTga(m_folder.File("Crate.tga"));
    }
    void TearDown() override
    {
        // Catches a test that forgot a Release, whose entry would otherwise still be listed in the
        // next test, after its device is gone.
        EXPECT_EQ(0, CTextureCache::GetCount());
        m_device->Release();
        m_d3d->Release();
        platform::gfx::DeviceTestHooks::Reset();
    }
    std::string Path(const std::string& name) const { return m_folder.File(name); }

    testsupport::TempFolder m_folder;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};

} // namespace

TEST_F(TextureCacheTest, UsersOfOneNameShareAnEntryUntilTheLastReleasesIt)
{
    CTextureCache* first = CTextureCache::Acquire(m_device, Path("Crate.tga").c_str());
    CTextureCache* second = CTextureCache::Acquire(m_device, Path("Crate.tga").c_str());
    ASSERT_EQ(first, second);
    EXPECT_EQ(2, first->GetReferenceCount());
    ASSERT_NE(nullptr, first->GetTexture());
    D3DSURFACE_DESC desc;
    first->GetTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(2u, desc.Width);
    EXPECT_EQ(D3DFMT_A8R8G8B8, desc.Format);
    // A 2 x 2 image has the levels 2 x 2 and 1 x 1.
    EXPECT_EQ(2u, first->GetTexture()->GetLevelCount());  // full chain
    // The count goes from 2 to 1. Both pointers name the same entry, so second must still have its
    // texture afterwards.
    first->Release();
    EXPECT_EQ(1, CTextureCache::GetCount());
    EXPECT_NE(nullptr, second->GetTexture());
    second->Release();
    EXPECT_EQ(nullptr, CTextureCache::GetFirst());
    EXPECT_TRUE(testsupport::LogLines().empty());
}

TEST_F(TextureCacheTest, MissingFileLogsItsLineOnceAndIsSharedWithoutATexture)
{
    const std::string missing = Path("Missing.tga");
    CTextureCache* first = CTextureCache::Acquire(m_device, missing.c_str());
    CTextureCache* second = CTextureCache::Acquire(m_device, missing.c_str());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(nullptr, first->GetTexture());
    // Two Acquires, one line: the entry without a texture stays in the cache, and the second
    // request finds it there without trying the file again.
    ASSERT_EQ(1u, testsupport::LogLines().size());
    EXPECT_EQ("CMesh could not find texture: " + missing + ": it is missing", testsupport::LogLines()[0]);
    first->Release();
    second->Release();
    // Once every user has let go, the file is tried again.
    CTextureCache* again = CTextureCache::Acquire(m_device, missing.c_str());
    // The log was not cleared in between, so the total of 2 is the old line plus one from the new
    // attempt.
    EXPECT_EQ(2u, testsupport::LogLines().size());
    again->Release();
}

TEST_F(TextureCacheTest, NamesThatDifferInCaseAreSeparateEntries)
{
    // The platform's file names are case-insensitive, so both load the same file.
    CTextureCache* lower = CTextureCache::Acquire(m_device, Path("Crate.tga").c_str());
    CTextureCache* upper = CTextureCache::Acquire(m_device, Path("CRATE.TGA").c_str());
    EXPECT_NE(lower, upper);
    EXPECT_EQ(2, CTextureCache::GetCount());
    EXPECT_EQ(1, lower->GetReferenceCount());
    EXPECT_NE(nullptr, upper->GetTexture());
    lower->Release();
    upper->Release();
}

TEST_F(TextureCacheTest, ReleasingTheOnlyEntryEmptiesTheListForAFreshHeadAndTail)
{
    CTextureCache::Acquire(m_device, Path("Crate.tga").c_str())->Release();
    EXPECT_EQ(nullptr, CTextureCache::GetFirst());
    CTextureCache* fresh = CTextureCache::Acquire(m_device, Path("Other.tga").c_str());
    // If the tail still pointed at the entry just removed, the new one would be linked behind it
    // and the head would stay null.
    EXPECT_EQ(fresh, CTextureCache::GetFirst());
    EXPECT_EQ(nullptr, fresh->GetNext());
    fresh->Release();
}

TEST_F(TextureCacheTest, LongNamesAreKeptWhole)
{
    // At over 300 characters the name is longer than the 260 of Windows' MAX_PATH, so a fixed
    // buffer of that size would cut it short.
    const std::string longName = Path(std::string(300, 'x') + ".tga");
    CTextureCache* entry = CTextureCache::Acquire(m_device, longName.c_str());
    EXPECT_EQ(longName, entry->GetFileName());
    // Finding the same entry shows that the lookup also uses the whole name. This Acquire adds a
    // second reference, hence the two Releases below.
    EXPECT_EQ(entry, CTextureCache::Acquire(m_device, longName.c_str()));
    entry->Release();
    entry->Release();
}
