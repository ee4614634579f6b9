// The plain records the device takes and returns: viewport, material, light,
// presentation parameters, surface and buffer descriptions, capabilities,
// adapter identity, locked regions and vertex elements.
// Include "platform/gfx/D3D9.h" rather than this file.
#pragma once

#include "platform/gfx/D3D9Types.h"
#include "platform/math/D3DXMath.h"

struct D3DRECT {
    LONG x1, y1, x2, y2;
};

// X, Y, Width and Height are in pixels of the render target; MinZ and MaxZ are the depths the
// nearest and farthest points are mapped to, within 0 to 1.
struct D3DVIEWPORT9 {
    DWORD X, Y, Width, Height;
    float MinZ, MaxZ;
};

struct D3DMATERIAL9 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

struct D3DLIGHT9 {
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range;
    float Falloff;
    // Factors of 1, distance and distance squared in the divisor of the light's strength: with 1,
    // 0, 0 it does not fade, with 0, 1, 0 it halves when the distance doubles.
    float Attenuation0, Attenuation1, Attenuation2;
    float Theta;
    float Phi;
};

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    // Has a meaning only while EnableAutoDepthStencil is set.
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    UINT Width;
    UINT Height;
};

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    DWORD FVF;
};

struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    // In bytes, not indices: 12 bytes hold six 16-bit indices or three 32-bit ones.
    UINT Size;
};

struct D3DLOCKED_RECT {
    // Bytes from the start of one row to the next, which may be more than the pixels of a row
    // take: row y starts at pBits plus y * Pitch.
    int Pitch;
    void* pBits;
};

// One field of a vertex, with Offset in bytes from the vertex's start. An array of these carries
// no count, so it has to end with D3DDECL_END.
struct D3DVERTEXELEMENT9 {
    WORD Stream;
    WORD Offset;
    BYTE Type;
    BYTE Method;
    BYTE Usage;
    BYTE UsageIndex;
};

// Ends a declaration array.
#define D3DDECL_END() {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

struct D3DADAPTER_IDENTIFIER9 {
    char Driver[512];
    char Description[512];
    char DeviceName[32];
};

// Only the capabilities the program reads.
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxActiveLights;
    DWORD MaxSimultaneousTextures;
    DWORD MaxTextureBlendStages;
    DWORD MaxStreams;
    DWORD MaxPrimitiveCount;
    // The highest index, not a count: 0xFFFF allows 65536 vertices.
    DWORD MaxVertexIndex;
    float MaxPointSize;
    DWORD VertexShaderVersion;
    DWORD PixelShaderVersion;
    DWORD MaxVertexShaderConst;
};
