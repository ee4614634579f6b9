/*
 * Turns encoded pictures into Direct3D textures. The file and resource functions only fetch bytes
 * and hand them to D3DXCreateTextureFromFileInMemoryEx, which decodes them, applies the colour
 * key, creates the texture and fills its levels from ever smaller copies of the image. The shorter
 * forms call the longer ones with default options. On success the caller owns the texture and must
 * release it.
 */
#include "platform/d3dx/D3DXTexture.h"

#include "platform/d3dx/ImageDecoder.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/res/ResourceTable.h"

#include <iterator>
#include <vector>

namespace {

using platform::d3dx::Image;

// Keeps the high four bits of each channel without rounding: 0xFF8040C0 becomes 0xF84C.
WORD To4444(D3DCOLOR c)
{
    return WORD(((c >> 28) & 0xF) << 12 | ((c >> 20) & 0xF) << 8 | ((c >> 12) & 0xF) << 4 | ((c >> 4) & 0xF));
}

void WriteLevel(IDirect3DTexture9* texture, UINT level, const Image& image, D3DFORMAT format)
{
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(level, &locked, nullptr, 0)))
        return;
    for (UINT y = 0; y < image.height; ++y) {
        // Rows are stepped by the locked pitch, which may be larger than the width times the texel
        // size; the image's own rows are packed.
        BYTE* row = static_cast<BYTE*>(locked.pBits) + std::size_t(y) * UINT(locked.Pitch);
        for (UINT x = 0; x < image.width; ++x) {
            const D3DCOLOR c = image.pixels[std::size_t(y) * image.width + x];
            if (format == D3DFMT_A4R4G4B4)
                reinterpret_cast<WORD*>(row)[x] = To4444(c);
            else
                reinterpret_cast<D3DCOLOR*>(row)[x] = c;
        }
    }
    texture->UnlockRect(level);
}

} // namespace

HRESULT D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 device, const void* data, UINT size, UINT width,
    UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
    D3DCOLOR colorKey, void* sourceInfo, void* palette, LPDIRECT3DTEXTURE9* texture)
{
    if (!device || !data || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    Image image;
    // Fails for data that can't be decoded and for pictures over the pixel limit, before any
    // texture exists.
    if (!platform::d3dx::DecodeImage(data, size, image))
        return D3DXERR_INVALIDDATA;
    if (format == D3DFMT_UNKNOWN)
        format = D3DFMT_A8R8G8B8;
    // Zero means no key. Keying comes before the smaller levels are made, so keyed texels enter
    // their averages as transparent black rather than in the key colour.
    if (colorKey != 0)
        platform::d3dx::ApplyColorKey(image, colorKey);
    // Direct3D takes 0 levels as a request for the whole chain down to 1 by 1.
    const UINT levels = mipLevels == D3DX_DEFAULT ? 0 : mipLevels;
    IDirect3DTexture9* created = nullptr;
    const HRESULT hr = device->CreateTexture(image.width, image.height, levels, usage, format, pool, &created, nullptr);
    if (FAILED(hr))
        return hr;
    // HalveImage rounds down and stops at 1, as Direct3D does for level sizes, so image fits the
    // level written next: 64 by 16 is followed by 32 by 8, and 4 by 1 by 2 by 1.
    for (DWORD level = 0; level < created->GetLevelCount(); ++level) {
        WriteLevel(created, level, image, format);
        image = platform::d3dx::HalveImage(image);
    }
    *texture = created;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 device, const void* data, UINT size,
    LPDIRECT3DTEXTURE9* texture)
{
    // The defaults give the full mip chain in A8R8G8B8, in the managed pool and without a colour
    // key.
    return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
        D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_BOX, 0, nullptr, nullptr, texture);
}

HRESULT D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE9 device, const char* file, UINT width, UINT height,
    UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
    void* sourceInfo, void* palette, LPDIRECT3DTEXTURE9* texture)
{
    // Cleared before the other checks, so a missing file also leaves the caller with null.
    if (texture)
        *texture = nullptr;
    if (!file || !texture)
        return D3DERR_INVALIDCALL;
    std::string bytes;
    if (!platform::fs::ReadWholeFile(file, &bytes, platform::fs::FileKind::kPicture))
        return D3DERR_NOTFOUND;
    // bytes has to last only for this call, as decoding produces pixels of its own.
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), width, height, mipLevels,
        usage, format, pool, filter, mipFilter, colorKey, sourceInfo, palette, texture);
}

HRESULT D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 device, const char* file, LPDIRECT3DTEXTURE9* texture)
{
    return D3DXCreateTextureFromFileExA(device, file, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
        D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_BOX, 0, nullptr, nullptr, texture);
}

HRESULT D3DXCreateTextureFromResourceExA(LPDIRECT3DDEVICE9 device, HMODULE module, const char* resource, UINT width,
    UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
    D3DCOLOR colorKey, void* sourceInfo, void* palette, LPDIRECT3DTEXTURE9* texture)
{
    if (texture)
        *texture = nullptr;
    // Resources are found by number only. A name made with MAKEINTRESOURCE passes, while a pointer
    // to real text is refused.
    if (!resource || !IS_INTRESOURCE(resource))
        return D3DERR_INVALIDCALL;
    // The number is the pointer's value itself: MAKEINTRESOURCE(101) looks up 101.
    const auto found = platform::res::FindResourceData(unsigned(reinterpret_cast<std::uintptr_t>(resource)));
    if (!found.data)
        return D3DERR_NOTFOUND;
    return D3DXCreateTextureFromFileInMemoryEx(device, found.data, UINT(found.size), width, height, mipLevels, usage,
        format, pool, filter, mipFilter, colorKey, sourceInfo, palette, texture);
}

HRESULT D3DXCreateTextureFromResourceA(LPDIRECT3DDEVICE9 device, HMODULE module, const char* resource,
    LPDIRECT3DTEXTURE9* texture)
{
    return D3DXCreateTextureFromResourceExA(device, module, resource, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
        D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_BOX, 0, nullptr, nullptr, texture);
}
