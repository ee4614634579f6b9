// Textures from image files: formats, mip chains, colour keys, and files
// that cannot be read.
#include "NullDevice.h"

#include "app/services/CleanEnd.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/d3dx/ImageDecoder.h"
#include "platform/res/ResourceTable.h"
#include "support/TempFolder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using nulltest::NullDevice;

namespace {

// An uncompressed 32-bit TGA, rows from the top, texels as B, G, R, A.
std::vector<unsigned char> Tga(int width, int height, const std::vector<D3DCOLOR>& texels)
{
    // The 18-byte header carries only the low bytes of width and height and leaves their high
    // bytes 0, so each side must stay below 256. The picture sizes in these tests are 1 or 2.
    std::vector<unsigned char> file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, (unsigned char)width, 0,
        (unsigned char)height, 0, 32, 0x28};
    // Shifting from the low byte up gives blue first and alpha last: 0xFF123456 is written as 56
    // 34 12 FF.
    for (D3DCOLOR c : texels)
        for (int shift : {0, 8, 16, 24})
            file.push_back((unsigned char)(c >> shift));
    return file;
}

// Copies a whole mip level as raw bytes, Pitch times Height of them, so any padding at the row
// ends comes along. The level must exist in the texture. The copy is made before UnlockRect
// because the locked pointer is good only until then.
std::vector<BYTE> Level(IDirect3DTexture9* texture, UINT level)
{
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(level, &desc);
    D3DLOCKED_RECT locked;
    texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY);
    std::vector<BYTE> bytes(static_cast<BYTE*>(locked.pBits), static_cast<BYTE*>(locked.pBits) + locked.Pitch * desc.Height);
    texture->UnlockRect(level);
    return bytes;
}

} // namespace

TEST(TextureLoading, FormatsLevelsAndColourKeys)
{
    NullDevice device;
    // Top row: opaque red, magenta; bottom row: green, blue at half alpha.
    const auto file = Tga(2, 2, {0xFFFF0000, 0xFFFF00FF, 0xFF00FF00, 0x800000FF});
    // levels is what the loader is asked for and expectedLevels what the texture must end up with.
    // topRow is the first row in the texture's own format, and its length decides how many bytes
    // are compared.
    struct Case {
        UINT levels;
        D3DFORMAT format;
        D3DCOLOR key;
        DWORD expectedLevels;
        std::vector<BYTE> topRow;
    };
    // A 2 x 2 picture has a full chain of two levels, 2 x 2 and 1 x 1, whether asked for by
    // D3DX_DEFAULT or by 0. The magenta key turns the second texel into four zero bytes, alpha
    // included. In A4R4G4B4 opaque red is 0xFF00, stored as 00 FF, and magenta is 0xFF0F, stored
    // as 0F FF.
    const Case cases[] = {
        {D3DX_DEFAULT, D3DFMT_A8R8G8B8, 0, 2, {0, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF}},
        {1, D3DFMT_A8R8G8B8, 0xFFFF00FF, 1, {0, 0, 0xFF, 0xFF, 0, 0, 0, 0}},
        {0, D3DFMT_A4R4G4B4, 0, 2, {0x00, 0xFF, 0x0F, 0xFF}},
    };
    for (const Case& c : cases) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3D_OK, D3DXCreateTextureFromFileInMemoryEx(device.Get(), file.data(), UINT(file.size()), D3DX_DEFAULT,
                              D3DX_DEFAULT, c.levels, 0, c.format, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
                              D3DX_FILTER_TRIANGLE, c.key, nullptr, nullptr, &texture));
        EXPECT_EQ(c.expectedLevels, texture->GetLevelCount());
        const auto top = Level(texture, 0);
        EXPECT_EQ(c.topRow, std::vector<BYTE>(top.begin(), top.begin() + std::ptrdiff_t(c.topRow.size())))
            << "format " << c.format << " key " << std::hex << c.key;
        texture->Release();
    }
}

// Black and white in a checkerboard average to (0 + 255 + 255 + 0) / 4 = 127.5, so the single
// texel of level 1 may round either way and the check allows one step. Alpha is 255 in all four
// texels and must stay exactly that.
TEST(TextureLoading, TheMipChainAveragesFourTexels)
{
    NullDevice device;
    const auto file = Tga(2, 2, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000});
    IDirect3DTexture9* texture = nullptr;
    // This short call names no level count, so the read of level 1 below depends on it building
    // the chain by default.
    ASSERT_EQ(D3D_OK, D3DXCreateTextureFromFileInMemory(device.Get(), file.data(), UINT(file.size()), &texture));
    const auto last = Level(texture, 1);
    EXPECT_NEAR(128, last[0], 1);
    EXPECT_EQ(0xFF, last[3]);
    texture->Release();
}

TEST(TextureLoading, MissingOrBrokenFilesGiveNoTexture)
{
    NullDevice device;
    testsupport::TempFolder folder;
    const std::string broken = folder.File("Broken.tga");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(broken) << "not an image";
    for (const std::string& path : {folder.File("Missing.tga"), broken}) {
        // The pointer starts as a value that is not null, so the check below passes only if the
        // failed load itself cleared it.
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileA(device.Get(), path.c_str(), &texture))) << path;
        EXPECT_EQ(nullptr, texture);
    }
}

// A few kilobytes of a compressed picture can say gigabytes of pixels: one
// of more than the largest texture holds is refused before it is decoded,
// and the start's refusal says why.
TEST(TextureLoading, APictureOfMorePixelsThanTheLargestTextureIsRefusedWithItsSize)
{
    testsupport::TempFolder folder;
    // The first picture is one column too wide, 16,781,312 pixels against the 16,777,216 of 4096 x
    // 4096. The second holds exactly the limit and must still decode.
    const struct {
        int width, height;
        bool decoded;
    } pictures[] = {{4097, 4096, false}, {4096, 4096, true}};
    for (const auto& p : pictures) {
        const std::string path = folder.File("picture.png");
        QImage picture(p.width, p.height, QImage::Format_Grayscale8);
        picture.fill(0);
        ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        platform::d3dx::Image image;
        EXPECT_EQ(p.decoded, platform::d3dx::DecodeImage(bytes.data(), UINT(bytes.size()), image)) << p.width;
        if (!p.decoded) {
            EXPECT_TRUE(image.pixels.empty());
            EXPECT_EQ("its 4097 x 4096 pixels are more than the program can use (4096 x 4096)",
                      WhyPictureNotLoaded(path));
        }
    }
}

TEST(TextureLoading, EmbeddedResourcesAreFoundByNumber)
{
    NullDevice device;
    // Static storage keeps the bytes alive after the test ends, as RegisterResource is handed a
    // pointer to them.
    static const auto file = Tga(1, 1, {0xFF123456});
    platform::res::RegisterResource(3050, file.data(), file.size());
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateTextureFromResourceA(device.Get(), nullptr, MAKEINTRESOURCEA(3050), &texture));
    EXPECT_EQ((std::vector<BYTE>{0x56, 0x34, 0x12, 0xFF}), Level(texture, 0));
    texture->Release();
    // Number 3051 is not registered here, so the neighbour of a known number must not be found in
    // its place.
    EXPECT_EQ(D3DERR_NOTFOUND, D3DXCreateTextureFromResourceA(device.Get(), nullptr, MAKEINTRESOURCEA(3051), &texture));
}
