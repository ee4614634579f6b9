// Copies between system memory and the device's textures: a render target
// read into a system-memory texture, and UpdateTexture from one.
#include "NullDevice.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using nulltest::NullDevice;

// Makes a texture of a single level. The caller owns the reference it gets and must release it. A
// failed creation is reported as a test failure but does not stop the test.
IDirect3DTexture9* Make(NullDevice& device, UINT w, UINT h, DWORD usage, D3DPOOL pool,
                        D3DFORMAT format = D3DFMT_X8R8G8B8)
{
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3D_OK, device->CreateTexture(w, h, 1, usage, format, pool, &texture, nullptr));
    return texture;
}

// Reads the top left texel as 32 bits, so the texture must have a 32-bit format. A failed lock
// gives 0, which differs from the colours expected here and so shows up as a mismatch.
D3DCOLOR First(IDirect3DTexture9* texture)
{
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        return 0;
    const D3DCOLOR c = *static_cast<const D3DCOLOR*>(locked.pBits);
    texture->UnlockRect(0);
    return c;
}

TEST(TextureUpdateTest, theBackBufferReadsIntoALevelOfASystemMemoryTextureOnly)
{
    // The back buffer has the same 64 x 32 size as the textures made below, which leaves the pool
    // as the only difference between the rounds.
    NullDevice device(64, 32);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204080, 1.0f, 0);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(D3D_OK, device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back));
    for (D3DPOOL pool : {D3DPOOL_SYSTEMMEM, D3DPOOL_DEFAULT, D3DPOOL_MANAGED}) {
        SCOPED_TRACE(pool);
        IDirect3DTexture9* copy = Make(device, 64, 32, 0, pool);
        IDirect3DSurface9* level = nullptr;
        copy->GetSurfaceLevel(0, &level);
        // Taken before the copy, so that a larger number afterwards can only come from
        // GetRenderTargetData. First only locks for reading, and the second version is read after
        // it.
        const std::uint64_t version = copy->GetVersion();
        const HRESULT hr = device->GetRenderTargetData(back, level);
        EXPECT_EQ(pool == D3DPOOL_SYSTEMMEM ? D3D_OK : D3DERR_INVALIDCALL, hr);
        if (pool == D3DPOOL_SYSTEMMEM) {
            EXPECT_EQ(0xFF204080u, First(copy));
            EXPECT_GT(copy->GetVersion(), version) << "the texture knows its pixels changed";
        }
        // The surface holds a reference of its own and is released along with the texture in every
        // round, also when the copy was refused.
        level->Release();
        copy->Release();
    }
    back->Release();
}

// One pair of textures and the result UpdateTexture must give for it. The source is fixed at 16 x
// 8 in X8R8G8B8 apart from its pool, and the destination is 8 high in each case, so a row states
// only what can differ.
struct UpdateCase {
    const char* name;
    D3DPOOL sourcePool;
    D3DPOOL destinationPool;
    DWORD destinationUsage;
    UINT destinationWidth;
    D3DFORMAT destinationFormat;
    HRESULT result;
};

class UpdateTextureTest : public testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateTextureTest, copiesASystemMemoryTextureIntoADefaultOneOfItsSizeAndFormat)
{
    const UpdateCase& c = GetParam();
    NullDevice device;
    IDirect3DTexture9* source = Make(device, 16, 8, 0, c.sourcePool);
    D3DLOCKED_RECT locked;
    // Only the first texel is written, since First looks at no other.
    ASSERT_EQ(D3D_OK, source->LockRect(0, &locked, nullptr, 0));
    *static_cast<D3DCOLOR*>(locked.pBits) = 0xFF00FF00;
    source->UnlockRect(0);
    IDirect3DTexture9* destination =
        Make(device, c.destinationWidth, 8, c.destinationUsage, c.destinationPool, c.destinationFormat);
    const std::uint64_t version = destination->GetVersion();
    // UpdateTexture copies the regions marked as changed. A null rectangle marks the whole
    // texture, so the copy does not depend on what the lock above marked.
    EXPECT_EQ(D3D_OK, source->AddDirtyRect(nullptr));
    EXPECT_EQ(c.result, device->UpdateTexture(source, destination));
    // For a refused pair only the result is checked, not what the destination holds.
    if (c.result == D3D_OK) {
        EXPECT_EQ(0xFF00FF00u, First(destination));
        EXPECT_GT(destination->GetVersion(), version) << "uploaded again when next drawn";
    }
    destination->Release();
    source->Release();
}

// The first row is the one that succeeds, and each other row changes a single property of it, so a
// wrong result points at the rule that was missed. The names become part of the test names and
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateTextureTest,
    testing::Values(
        UpdateCase{"systemToDefault", D3DPOOL_SYSTEMMEM, D3DPOOL_DEFAULT, 0, 16, D3DFMT_X8R8G8B8, D3D_OK},
        UpdateCase{"otherSize", D3DPOOL_SYSTEMMEM, D3DPOOL_DEFAULT, 0, 32, D3DFMT_X8R8G8B8, D3DERR_INVALIDCALL},
        UpdateCase{"otherFormat", D3DPOOL_SYSTEMMEM, D3DPOOL_DEFAULT, 0, 16, D3DFMT_A8R8G8B8, D3DERR_INVALIDCALL},
        UpdateCase{"fromManaged", D3DPOOL_MANAGED, D3DPOOL_DEFAULT, 0, 16, D3DFMT_X8R8G8B8, D3DERR_INVALIDCALL},
        UpdateCase{"intoSystemMemory", D3DPOOL_SYSTEMMEM, D3DPOOL_SYSTEMMEM, 0, 16, D3DFMT_X8R8G8B8,
                   D3DERR_INVALIDCALL},
        UpdateCase{"intoARenderTarget", D3DPOOL_SYSTEMMEM, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET, 16,
                   D3DFMT_X8R8G8B8, D3DERR_INVALIDCALL}),
    [](const testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

} // namespace
