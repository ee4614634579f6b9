// Textures from image files (TGA, BMP, PNG, JPEG through stb_image), from
// image files in memory and from the program's embedded resources.
//
// Offers: the D3DXCreateTextureFrom* functions with the options the program
// passes: size from the file (D3DX_DEFAULT), one level or the full mip chain
// (0 or D3DX_DEFAULT), A8R8G8B8, X8R8G8B8 or A4R4G4B4, any pool, and a colour
// key that makes matching texels transparent black.
// Does not offer: resizing to other sizes (the file's size is kept, powers
// of two or not), filters other than a box filter for the mip chain,
// palettes, source information, DDS files.
#pragma once

#include "platform/gfx/D3D9.h"

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
constexpr DWORD D3DX_FILTER_BOX = 5;
constexpr DWORD D3DX_FILTER_MIRROR_U = 0x10000;
constexpr DWORD D3DX_FILTER_MIRROR_V = 0x20000;
constexpr DWORD D3DX_FILTER_MIRROR_W = 0x40000;
constexpr DWORD D3DX_FILTER_MIRROR = D3DX_FILTER_MIRROR_U | D3DX_FILTER_MIRROR_V | D3DX_FILTER_MIRROR_W;

HRESULT D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 device, const void* data, UINT size, UINT width,
    UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
    D3DCOLOR colorKey, void* sourceInfo, void* palette, LPDIRECT3DTEXTURE9* texture);
HRESULT D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 device, const void* data, UINT size,
    LPDIRECT3DTEXTURE9* texture);
HRESULT D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE9 device, const char* file, UINT width, UINT height,
    UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
    void* sourceInfo, void* palette, LPDIRECT3DTEXTURE9* texture);
HRESULT D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 device, const char* file, LPDIRECT3DTEXTURE9* texture);
HRESULT D3DXCreateTextureFromResourceExA(LPDIRECT3DDEVICE9 device, HMODULE module, const char* resource, UINT width,
    UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
    D3DCOLOR colorKey, void* sourceInfo, void* palette, LPDIRECT3DTEXTURE9* texture);
HRESULT D3DXCreateTextureFromResourceA(LPDIRECT3DDEVICE9 device, HMODULE module, const char* resource,
    LPDIRECT3DTEXTURE9* texture);
