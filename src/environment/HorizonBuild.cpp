// Building the horizon's textures and buffers.
#include "environment/Horizon.h"

#include "platform/d3dx/D3DXTexture.h"
#include "platform/d3dx/ImageDecoder.h"
#include "platform/math/Pi.h"
#include "platform/res/ResourceTable.h"
#include "platform/win/MessageBox.h"
#include "resources/SkyTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Draw binds these buffers with its own copy of this format, so the two must stay equal.
constexpr DWORD kSkyVertexFvf = D3DFVF_XYZ | D3DFVF_TEX1;
// The sky is centred on the camera, so the radius does not change how large it looks, but it must
// lie between the projection's near and far planes.
constexpr float kRadius = 100.0f;
// Twenty segments need 21 columns: the last repeats the first heading with u = 1 instead of 0, or
// the final segment would run the whole picture backwards. The counts in the header follow from
// this: 21 x 6 = 126 dome vertices and 20 x 5 x 6 = 600 indices, 21 x 4 = 84 skyline vertices and
// 20 x 3 x 6 = 360 indices.
constexpr int kColumns = 21;
constexpr int kDomeRings = 6;
constexpr int kSkylineRings = 4;
constexpr int kFogSkyline = 3057;
constexpr int kFoglessSkyline = 3058;

struct SkyVertex {
    float x, y, z, u, v;
};

// Angles are in radians. Heading 0 points along +y and a quarter turn along +x, with z up, so
// heading pi/2 at latitude 0 gives (100, 0, 0).
SkyVertex AtHeading(float heading, float latitude, float u, float v)
{
    return {kRadius * std::cos(latitude) * std::sin(heading), kRadius * std::cos(latitude) * std::cos(heading),
            kRadius * std::sin(latitude), u, v};
}

// Hands the error code back so that a caller can report and return in one statement.
HRESULT FailHorizonRestore(const char* pMessage, HRESULT hr)
{
    MessageBox(nullptr, pMessage, "CHorizon::RestoreDeviceObjects()", MB_OK);
    return hr;
}

// The two overloads let FillBuffer pick the buffer kind from the type of its pointer.
HRESULT CreateBuffer(IDirect3DDevice9* pDevice, UINT bytes, IDirect3DVertexBuffer9** ppBuffer)
{
    return pDevice->CreateVertexBuffer(bytes, 0, kSkyVertexFvf, D3DPOOL_DEFAULT, ppBuffer, nullptr);
}

HRESULT CreateBuffer(IDirect3DDevice9* pDevice, UINT bytes, IDirect3DIndexBuffer9** ppBuffer)
{
    return pDevice->CreateIndexBuffer(bytes, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, ppBuffer, nullptr);
}

// Creates and fills a vertex or index buffer; the messages name the step.
template <typename Buffer, typename Item>
HRESULT FillBuffer(IDirect3DDevice9* pDevice, const Item* pItems, int nCount, Buffer** ppBuffer,
                   const char* pCreateMessage, const char* pLockMessage)
{
    HRESULT hr = CreateBuffer(pDevice, UINT(nCount * sizeof(Item)), ppBuffer);
    if (FAILED(hr))
        return FailHorizonRestore(pCreateMessage, hr);
    void* pData = nullptr;
    hr = (*ppBuffer)->Lock(0, 0, &pData, 0);
    if (FAILED(hr)) {
        // An unfilled buffer would be taken as built; the next restore
        // tries again.
        (*ppBuffer)->Release();
        *ppBuffer = nullptr;
        return FailHorizonRestore(pLockMessage, hr);
    }
    std::copy_n(pItems, nCount, static_cast<Item*>(pData));
    (*ppBuffer)->Unlock();
    return S_OK;
}

// Two triangles per cell of a grid of columns by rings, vertex = rings x
// column + ring, each facing the camera at the centre.
void GridIndices(int nRings, WORD* pOut)
{
    // The last column and the last ring start no cell, as they have no neighbour beyond them.
    for (int k = 0; k < kColumns - 1; ++k)
        for (int l = 0; l < nRings - 1; ++l) {
            // With 6 rings, column 1 and ring 2 give a = 8 and the triangles 8, 15, 9 and 8, 14,
            // 15.
            const int a = nRings * k + l;
            for (int i : {a, a + nRings + 1, a + 1, a, a + nRings, a + nRings + 1})
                *pOut++ = WORD(i);
        }
}

// A 24-bit bitmap file of the polar picture, rows bottom-up.
std::vector<std::uint8_t> PolarBitmapFile(const std::vector<DWORD>& texels)
{
    constexpr int kSize = CHorizon::kPolarSize;
    // Bitmap rows are padded to four bytes. A row here is 128 x 3 = 384 bytes, already a multiple
    // of four, so the pixels can follow one another without gaps; another size might need padding.
    constexpr std::uint32_t kImageBytes = kSize * kSize * 3, kFileBytes = 54 + kImageBytes;
    std::vector<std::uint8_t> file(kFileBytes, 0);
    auto put32 = [&file](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = std::uint8_t(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    // File size, offset of the pixels, length of the info header, width and height. The positive
    // height is what marks the rows as bottom-up.
    put32(2, kFileBytes), put32(10, 54), put32(14, 40), put32(18, kSize), put32(22, kSize);
    file[26] = 1, file[28] = 24;
    put32(34, kImageBytes), put32(38, 2834), put32(42, 2834);
    // A bitmap stores blue, green, red, which is the low byte of each texel first. The vector has
    // room for exactly kPolarSize x kPolarSize texels.
    for (size_t i = 0; i < texels.size(); ++i) {
        file[54 + 3 * i] = std::uint8_t(texels[i]);
        file[55 + 3 * i] = std::uint8_t(texels[i] >> 8);
        file[56 + 3 * i] = std::uint8_t(texels[i] >> 16);
    }
    return file;
}

} // namespace

std::vector<DWORD> CHorizon::SamplePolarImage(const DWORD* pSky, int nWidth, int nHeight)
{
    std::vector<DWORD> polar(kPolarSize * kPolarSize);
    for (int i = 0; i < kPolarSize; ++i)
        for (int j = 0; j < kPolarSize; ++j) {
            const float dx = float(i - 64), dy = float(j - 64);
            // 0 at the centre of the cap and 1 at its rim; the corners reach about 1.41 but lie
            // outside the circle the cap shows.
            const float r = std::sqrt(dx * dx + dy * dy) / 64;
            const float angle = std::atan2(dy, dx) + kPi;
            // The cap covers the top fifth of the picture. For a height of 256 the rim reads row
            // 204 from the bottom, and the centre works out at 256, which the clamp brings back to
            // 255. The dome has v = 0.2 at the cap's rim, the same row, so the two meet without a
            // step.
            const int rowFromBottom = std::clamp(int(((1 - r) / 5 + 0.8f) * float(nHeight)), 0, nHeight - 1);
            // The angle runs from 0 to a full turn, and the full turn itself would land one column
            // past the end without the clamp.
            const int column = std::clamp(int(angle / (2 * kPi) * float(nWidth)), 0, nWidth - 1);
            // The source is stored top row first, so the row counted from the bottom is flipped
            // here.
            polar[j * kPolarSize + i] = pSky[(nHeight - 1 - rowFromBottom) * nWidth + column] & 0x00FFFFFF;
        }
    return polar;
}

// Objects built before a failure are kept, so a later call resumes at the missing one.
// SetSkyBitmap relies on the null tests to rebuild two textures and leave the rest alone.
HRESULT CHorizon::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    HRESULT hr = S_OK;
    if (!m_objects.pSkyTexture && FAILED(hr = CreateSkyTexture(pDevice)))
        return hr;
    if (!m_objects.pFogTexture && FAILED(hr = CreateSkylineTexture(pDevice, kFogSkyline, &m_objects.pFogTexture,
                                                           "Failed to create Fog texture")))
        return hr;
    if (!m_objects.pSkylineTexture && FAILED(hr = CreateSkylineTexture(pDevice, kFoglessSkyline, &m_objects.pSkylineTexture,
                                                               "Failed to create fogless skyline texture")))
        return hr;
    if (!m_objects.pPolarTexture && FAILED(hr = CreatePolarTexture(pDevice)))
        return hr;
    if ((!m_objects.pDomeVB || !m_objects.pDomeIB) && FAILED(hr = CreateDome(pDevice)))
        return hr;
    if ((!m_objects.pSkylineVB || !m_objects.pSkylineIB) && FAILED(hr = CreateSkyline(pDevice)))
        return hr;
    if (!m_objects.pPolarVB && FAILED(hr = CreatePolarCap(pDevice)))
        return hr;
    return S_OK;
}

HRESULT CHorizon::CreateSkyTexture(IDirect3DDevice9* pDevice)
{
    RegisterSkyResource(m_nSkyBitmap);
    // A resource number passed as a pointer has 16 bits, hence the mask; CreatePolarTexture masks
    // the same way to find the same picture.
    const HRESULT hr =
        D3DXCreateTextureFromResourceA(pDevice, nullptr, MAKEINTRESOURCEA(unsigned(m_nSkyBitmap & 0xFFFF)), &m_objects.pSkyTexture);
    return FAILED(hr) ? FailHorizonRestore("Failed to create Sky texture", hr) : S_OK;
}

HRESULT CHorizon::CreateSkylineTexture(IDirect3DDevice9* pDevice, int nResource, IDirect3DTexture9** ppTexture,
                                       const char* pMessage)
{
    RegisterSkyResource(nResource);
    // The format is fixed to one with alpha because Draw blends the skyline by its texture's
    // alpha. Mirroring keeps the filter from mixing opposite edges.
    const HRESULT hr = D3DXCreateTextureFromResourceExA(
        pDevice, nullptr, MAKEINTRESOURCEA(unsigned(nResource)), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
        D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR,
        D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR, 0, nullptr, nullptr, ppTexture);
    return FAILED(hr) ? FailHorizonRestore(pMessage, hr) : S_OK;
}

HRESULT CHorizon::CreatePolarTexture(IDirect3DDevice9* pDevice)
{
    // The sky picture's pixels are read straight from its embedded bytes.
    RegisterSkyResource(m_nSkyBitmap);
    const auto found = platform::res::FindResourceData(unsigned(m_nSkyBitmap & 0xFFFF));
    if (!found.data)
        return FailHorizonRestore("Failed to load sky bitmap", E_FAIL);
    platform::d3dx::Image sky;
    if (!platform::d3dx::DecodeImage(found.data, UINT(found.size), sky) || sky.width == 0)
        return FailHorizonRestore("GetObjct() failed for sky bitmap", E_FAIL);
    // SamplePolarImage reads the pixels without checking their count, so a short image must stop
    // here. Widening to size_t first keeps the product from overflowing 32 bits.
    if (sky.pixels.size() < size_t(sky.width) * sky.height)
        return FailHorizonRestore("GetDIBits() failed for sky bitmap", E_FAIL);
    // The samples are wrapped as a bitmap file in memory so that the D3DX loader can create the
    // texture from them.
    const std::vector<std::uint8_t> file =
        PolarBitmapFile(SamplePolarImage(sky.pixels.data(), int(sky.width), int(sky.height)));
    const HRESULT hr = D3DXCreateTextureFromFileInMemory(pDevice, file.data(), UINT(file.size()), &m_objects.pPolarTexture);
    return FAILED(hr) ? FailHorizonRestore("Failed to create polar texture", hr) : S_OK;
}

HRESULT CHorizon::CreateDome(IDirect3DDevice9* pDevice)
{
    HRESULT hr = S_OK;
    if (!m_objects.pDomeVB) {
        SkyVertex vertices[kDomeVertices];
        // Ring 0 is the horizon with the picture's bottom edge, ring 5 the zenith with its top
        // edge. Column 5, ring 1 lies at heading 90 and latitude 18 degrees with u = 0.25 and v =
        // 0.8.
        for (int k = 0; k < kColumns; ++k)
            for (int l = 0; l < kDomeRings; ++l)
                vertices[kDomeRings * k + l] = AtHeading(2 * kPi * float(k) / 20, kPi / 2 * float(l) / 5,
                                                         float(k) / 20, 1 - float(l) / 5);
        hr = FillBuffer(pDevice, vertices, kDomeVertices, &m_objects.pDomeVB, "Failed to create skydome vertex buffer",
                              "Failed to lock skydome vertex buffer");
        if (FAILED(hr))
            return hr;
    }
    // Tested apart from the vertices, so a failure between the two leaves a half that the next
    // restore keeps.
    if (!m_objects.pDomeIB) {
        WORD indices[kDomeIndices];
        GridIndices(kDomeRings, indices);
        hr = FillBuffer(pDevice, indices, kDomeIndices, &m_objects.pDomeIB, "Failed to create index buffer for skydome",
                             "Failed to lock Index buffer for skydome");
    }
    return hr;
}

HRESULT CHorizon::CreateSkyline(IDirect3DDevice9* pDevice)
{
    struct Ring {
        float latitude, tv;
    };
    // The rings lie at -90, -18, 0 and 18 degrees. The lower three share v = 1, so everything
    // below the horizon repeats the picture's bottom row, and the picture itself spans the 18
    // degrees above it.
    static const Ring kRings[kSkylineRings] = {{-kPi / 2, 0}, {-kPi / 10, 0}, {0, 0}, {kPi / 10, 1}};
    HRESULT hr = S_OK;
    if (!m_objects.pSkylineVB) {
        SkyVertex vertices[kSkylineVertices];
        for (int k = 0; k < kColumns; ++k)
            for (int m = 0; m < kSkylineRings; ++m)
                vertices[kSkylineRings * k + m] =
                    AtHeading(2 * kPi * float(k) / 20, kRings[m].latitude, float(k) / 20, 1 - kRings[m].tv);
        hr = FillBuffer(pDevice, vertices, kSkylineVertices, &m_objects.pSkylineVB,
                              "Failed to create skyline vertex buffer", "Failed to lock skyline vertex buffer");
        if (FAILED(hr))
            return hr;
    }
    if (!m_objects.pSkylineIB) {
        WORD indices[kSkylineIndices];
        GridIndices(kSkylineRings, indices);
        hr = FillBuffer(pDevice, indices, kSkylineIndices, &m_objects.pSkylineIB,
                             "Failed to create index buffer for skyline", "Failed to lock Index buffer for skyline");
    }
    return hr;
}

HRESULT CHorizon::CreatePolarCap(IDirect3DDevice9* pDevice)
{
    SkyVertex vertices[kPolarVertices];
    vertices[0] = {0, 0, kRadius, 0.5f, 0.5f};
    // The rim lies at latitude 72 degrees, on the dome's fifth ring. The 21st point repeats the
    // first to close the fan, which with the centre makes 22 vertices.
    for (int n = 0; n <= 20; ++n) {
        const float heading = float(n) * kPi / 10;
        // These coordinates undo the mapping in SamplePolarImage: heading 90 degrees gives (0.5,
        // 1), the texel that was sampled a quarter of the way across the sky picture, where the
        // dome has u = 0.25 too.
        vertices[n + 1] =
            AtHeading(heading, 2 * kPi / 5, 0.5f - 0.5f * std::cos(heading), 0.5f + 0.5f * std::sin(heading));
    }
    return FillBuffer(pDevice, vertices, kPolarVertices, &m_objects.pPolarVB, "Failed to create polar vertex buffer",
                            "Failed to lock polar vertex buffer");
}
