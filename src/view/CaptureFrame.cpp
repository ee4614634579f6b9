// Grabbing one frame and scaling it into a BMP image.
#include "view/CaptureModule.h"

#include "platform/capture/ScreenGrab.h"
#include "platform/input/Cursor.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// CaptureFrame copies the presented back buffer or the whole desktop into a ScreenCopy, four bytes
// per pixel with the top row first, and draws the pointer into that copy if the flags ask for it.
// MakeFrameImage then writes the BMP headers and has one of two scalers fill the pixels, turning
// the rows over to bottom-up order. The finished bytes go back to the caller, with an empty vector
// standing for no frame. The module's state is read during the call, so the caller must change it
// only afterwards.
constexpr int kPixelsPerMetre = 11808;
constexpr int kPointerOffset = 2;

// Lowest byte first, as BMP stores its numbers, whatever the machine's own order: 24 becomes 0x18,
// 0x00.
void Put16(std::uint8_t* p, int value)
{
    p[0] = std::uint8_t(value);
    p[1] = std::uint8_t(value >> 8);
}

// Written byte by byte because header fields start at offsets such as 2 and 10, which are not
// aligned for a 32-bit store.
void Put32(std::uint8_t* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(value >> (8 * i));
}

void WriteHeaders(std::uint8_t* p, int width, int height)
{
    // 640 x 480 gives 921600 bytes, and 921654 with the headers. No row padding is counted, so the
    // width must be a multiple of 4.
    const std::uint32_t imageSize = std::uint32_t(width) * 3 * std::uint32_t(height);
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, CCaptureModule::kBmpHeaderSize + imageSize);
    Put32(p + 6, 0);
    Put32(p + 10, CCaptureModule::kBmpHeaderSize);
    Put32(p + 14, 40);
    Put32(p + 18, std::uint32_t(width));
    // A positive height tells readers that the bottom row comes first; both scalers rely on this
    // when they place their rows.
    Put32(p + 22, std::uint32_t(height));
    Put16(p + 26, 1);
    Put16(p + 28, 24);
    Put32(p + 30, 0);
    Put32(p + 34, imageSize);
    Put32(p + 38, kPixelsPerMetre);
    Put32(p + 42, kPixelsPerMetre);
    Put32(p + 46, 0);
    Put32(p + 50, 0);
}

// The share of source cell k (from k to k + 1) that [from, to) covers.
float Coverage(int k, float from, float to)
{
    // For the span 2.25 to 3.5, cell 2 loses 0.25 and weighs 0.75, while cell 3 loses 0.5 and
    // weighs 0.5. A cell that the span merely touches comes out at 0.
    float weight = 1.0f;
    if (float(k) < from)
        weight -= from - float(k);
    if (float(k + 1) > to)
        weight -= float(k + 1) - to;
    return weight;
}

// Each target pixel is the mean of the source rectangle it covers, with cells cut by the
// rectangle's border counted in part. From 1280 x 960 to 640 x 480 the rectangle is 2 x 2, so four
// source pixels weigh a quarter each.
void AreaAverage(const std::uint8_t* src, int sw, int sh, std::uint8_t* pixels, int width, int height)
{
    const float sx = float(sw) / float(width);
    const float sy = float(sh) / float(height);
    const float area = sx * sy;
    for (int i = 0; i < height; ++i) {
        const float y0 = float(i) * sy;
        // Kept just under the image's height, so that rounding in y0 + sy cannot carry the span
        // past the last source row.
        const float y1 = std::min(y0 + sy, float(sh) - 0.01f);
        std::uint8_t* row = pixels + std::size_t(height - 1 - i) * std::size_t(width) * 3;
        for (int j = 0; j < width; ++j) {
            const float x0 = float(j) * sx;
            const float x1 = std::min(x0 + sx, float(sw) - 0.01f);
            float sum[3] = {0, 0, 0};
            for (int k = int(y0); k <= std::min(int(y1), sh - 1); ++k) {
                const float wy = Coverage(k, y0, y1);
                if (wy <= 0)
                    continue;
                for (int l = int(x0); l <= std::min(int(x1), sw - 1); ++l) {
                    const float wx = Coverage(l, x0, x1);
                    if (wx <= 0)
                        continue;
                    const std::uint8_t* s = src + (std::size_t(k) * std::size_t(sw) + std::size_t(l)) * 4;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += wx * wy * float(s[c]);
                }
            }
            // The cap stops a sum that rounding pushed over 255 from wrapping round to black.
            for (int c = 0; c < 3; ++c)
                row[j * 3 + c] = std::uint8_t(int(std::min(sum[c] / area, 255.0f)));
        }
    }
}

// Integer division rounds down, so the index stays inside the source: from 1024 columns to 640,
// the last target column 639 reads column 1022.
void NearestPixel(const std::uint8_t* src, int sw, int sh, std::uint8_t* pixels, int width, int height)
{
    for (int m = 0; m < height; ++m) {
        const int sourceRow = m * sh / height;
        std::uint8_t* row = pixels + std::size_t(height - 1 - m) * std::size_t(width) * 3;
        for (int n = 0; n < width; ++n) {
            const std::uint8_t* s = src + (std::size_t(sourceRow) * std::size_t(sw) + std::size_t(n * sw / width)) * 4;
            std::memcpy(row + n * 3, s, 3);
        }
    }
}

// The presented frame of the 3-D window, read back from the device.
bool ReadPresentedFrame(platform::capture::ScreenCopy* pCopy)
{
    IDirect3DDevice9* device = CGameObject::GetDevice();
    if (!device)
        return false;
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) || !backBuffer)
        return false;
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    // GetRenderTargetData copies into a system-memory surface of the same size and format, which
    // can then be locked for reading.
    IDirect3DSurface9* copy = nullptr;
    bool read = false;
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                      &copy, nullptr))
        && SUCCEEDED(device->GetRenderTargetData(backBuffer, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            pCopy->width = int(desc.Width);
            pCopy->height = int(desc.Height);
            pCopy->bgrx.resize(std::size_t(desc.Width) * desc.Height * 4);
            const auto* bits = static_cast<const std::uint8_t*>(locked.pBits);
            // Row by row, because the locked surface's pitch may be wider than its pixels, while
            // the copy has no gaps between rows.
            for (UINT y = 0; y < desc.Height; ++y)
                std::memcpy(&pCopy->bgrx[std::size_t(y) * desc.Width * 4], bits + std::size_t(y) * UINT(locked.Pitch),
                            std::size_t(desc.Width) * 4);
            copy->UnlockRect();
            read = true;
        }
    }
    // Reached on success and failure alike: GetBackBuffer added a reference, and the copy may
    // exist even if a later step failed.
    if (copy)
        copy->Release();
    backBuffer->Release();
    return read;
}

} // namespace

std::vector<std::uint8_t> CCaptureModule::MakeFrameImage(const std::uint8_t* pBgrx, int nSourceWidth,
                                                         int nSourceHeight, int nWidth, int nHeight,
                                                         bool bAreaAverage)
{
    // Rows of three-byte pixels then end on a 4-byte boundary and need no padding: 642 becomes
    // 640. Done before the size check, so a width under 4 becomes 0 and yields an empty image.
    nWidth &= ~3;
    std::vector<std::uint8_t> image;
    if (!pBgrx || nSourceWidth <= 0 || nSourceHeight <= 0 || nWidth <= 0 || nHeight <= 0)
        return image;
    image.resize(kBmpHeaderSize + std::size_t(nWidth) * 3 * std::size_t(nHeight));
    WriteHeaders(image.data(), nWidth, nHeight);
    std::uint8_t* pixels = image.data() + kBmpHeaderSize;
    if (bAreaAverage)
        AreaAverage(pBgrx, nSourceWidth, nSourceHeight, pixels, nWidth, nHeight);
    else
        NearestPixel(pBgrx, nSourceWidth, nSourceHeight, pixels, nWidth, nHeight);
    return image;
}

std::vector<std::uint8_t> CCaptureModule::CaptureFrame(int nWidth, int nHeight, bool bFromWindow)
{
    platform::capture::ScreenCopy copy;
    POINT origin{0, 0};
    if (bFromWindow) {
        // The cursor is reported in screen coordinates, but this copy begins at the client area's
        // corner, so that corner is subtracted below. For the desktop the origin stays 0, 0.
        if (HWND hMain = CGameObject::GetMainWindow())
            ClientToScreen(hMain, &origin);
        if (!ReadPresentedFrame(&copy))
            return {};
    } else if (!platform::capture::GrabDesktop(&copy)) {
        return {};
    }
    POINT cursor{0, 0};
    // Drawn before scaling, so the pointer shrinks or grows with the picture.
    if ((m_dwFlags & kFlagPointer) && GetCursorPos(&cursor))
        platform::capture::DrawIconInto(&copy, cursor.x - kPointerOffset - origin.x,
                                        cursor.y - kPointerOffset - origin.y, s_hCursorIcon);
    try {
        // A snapshot is averaged whatever the antialias flag says; ProcessFrame resets the state
        // after this returns.
        return MakeFrameImage(copy.bgrx.data(), copy.width, copy.height, nWidth, nHeight,
                              s_nState == kSnapshotPending || (m_dwFlags & kFlagAntialias));
    } catch (const std::bad_alloc&) {
        MessageBox(nullptr, "Insufficient memory for video capture.", "CCaptureModule::CaptureFrame()", MB_OK);
        // Ends the recording, so the next frame does not fail and show the message again.
        EndCapture();
        return {};
    }
}
