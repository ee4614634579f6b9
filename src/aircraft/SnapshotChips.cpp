// Chips and the link: a dragged rectangle split into chips that leave the
// old ones alone, the one bandwidth that every image and chip in transfer
// shares, and the chips drawn over the photo as they arrive.
#include "aircraft/Snapshot.h"

#include "aircraft/SnapshotDrawing.h"
#include "aircraft/SnapshotVertices.h"
#include "platform/win/MessageBox.h"
#include "view/Camera.h"

#include <algorithm>

namespace {

// Full-size images per second of simulation time, shared by every transfer.
constexpr float kBandwidth = 0.02f;
// The 1/8 image is a 64th of a full-size one.
constexpr float kLowResShare = 64.0f;
// In the photo's own units along its z axis, which points back at the capturing camera, so a chip
// lies just in front of the picture and does not fight it for depth.
constexpr float kChipLift = 0.01f;
constexpr const char* kChipCaption = "CSnapshot::RenderAllDraggableRects()";

const CHIPRECT* ChipCovering(const CHIPRECT* pFirst, int x, int y)
{
    for (const CHIPRECT* c = pFirst; c; c = c->next)
        if (c->Covers(x, y))
            return c;
    return nullptr;
}

} // namespace

// Scans row by row from the top left, and on success changes only left and top, so the caller's
// right and bottom still bound the area. On failure the rectangle is untouched.
bool CSnapshot::FindUncoveredCell(RECT* pRect) const
{
    for (LONG y = pRect->top; y < pRect->bottom; ++y) {
        for (LONG x = pRect->left; x < pRect->right;) {
            // A hit lets the scan jump: with a covering chip whose right edge is 120, x goes from
            // 50 straight to 121.
            const CHIPRECT* c = ChipCovering(m_pFirstChip, x, y);
            if (!c) {
                pRect->left = x;
                pRect->top = y;
                return true;
            }
            // Every cell up to the covering chip's right edge is covered too.
            x = c->right + 1;
        }
    }
    return false;
}

// The first chip takes the rectangle whole. Later ones are cut greedily: from the first uncovered
// cell to the right, then down, until an old chip is met. With a chip at (100,100)-(200,200) and a
// new rectangle (150,150)-(300,300), the first cell found is (201,150) and the new chip is
// (200,149)-(300,300); later passes take what is left below the old one.
void CSnapshot::AddChips(const RECT& rect)
{
    // Appends at the end, so the list keeps the order of arrival; drawing and transfer walk it
    // backwards, newest first.
    auto append = [this](const RECT& q) {
        auto* chip = new CHIPRECT(q.left, q.top, q.right, q.bottom);
        chip->previous = m_pLastChip;
        (m_pLastChip ? m_pLastChip->next : m_pFirstChip) = chip;
        m_pLastChip = chip;
    };
    if (!m_pFirstChip) {
        append(rect);
        m_bDragRectShown = false;
        return;
    }
    // Every pass starts again from the full rectangle. The loop ends only because each appended
    // chip covers at least the cell just found; a change to the edges or to Covers must keep that
    // true, or it appends chips for ever.
    for (RECT q = rect; FindUncoveredCell(&q); q = rect) {
        for (LONG x = q.left; x < q.right; ++x) {
            if (ChipCovering(m_pFirstChip, x, q.top)) {
                q.right = x;
                break;
            }
        }
        // The top row is already free up to q.right, so a covered cell can turn up only in a lower
        // row and the new chip is at least one row high.
        bool bCovered = false;
        for (LONG y = q.top; y < q.bottom && !bCovered; ++y) {
            for (LONG x = q.left; x < q.right && !bCovered; ++x)
                bCovered = ChipCovering(m_pFirstChip, x, y) != nullptr;
            if (bCovered)
                q.bottom = y;
        }
        // The new chip starts on the edge of the chip left of or above it.
        --q.left;
        // A rectangle starting at 0 thus gives a chip starting at -1, which DrawChip clamps to the
        // photo's edge.
        --q.top;
        append(q);
    }
}

// An unfinished image and each unfinished chip count as one transfer, so a photo still awaiting
// its image and two chips adds 3. The exact comparison with 1 holds because completion assigns
// exactly 1.
int CSnapshot::CountTransfers()
{
    int n = 0;
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
        if (p->m_fImageProgress != 1.0f)
            ++n;
        for (const CHIPRECT* c = p->m_pFirstChip; c; c = c->next)
            if (c->progress < 1.0f)
                ++n;
    }
    return n;
}

void CSnapshot::TransferStep(float fElapsed)
{
    // Counted again before every step: a transfer that has just completed
    // no longer takes a share.
    const int n = CountTransfers();
    // Nothing is in transfer anywhere, and n is a divisor below.
    if (n == 0)
        return;
    if (m_fImageProgress != 1.0f) {
        // Alone, an image gets 64 * 0.02 = 1.28 of itself per second and is there in about 0.8 s;
        // with four transfers running it gets 0.32 and needs about 3.1 s.
        m_fImageReceived += kLowResShare * kBandwidth * fElapsed / float(n);
        m_fImageProgress = m_fImageReceived >= 1.0f ? 1.0f : m_fImageReceived;
    }
    TransferChips(fElapsed);
}

void CSnapshot::TransferChips(float fElapsed)
{
    const float whole = float(m_Desc.Width) * float(m_Desc.Height);
    for (CHIPRECT* c = m_pLastChip; c; c = c->previous) {
        if (c->progress >= 1.0f)
            continue;
        // Counted again for each chip, as the one before may just have completed and freed its
        // share.
        const int n = CountTransfers();
        const int area = c->Area();
        // A chip without area, or of a photo without pixels, has nothing
        // to wait for.
        if (area <= 0 || whole <= 0) {
            c->progress = 1.0f;
            continue;
        }
        // received is measured in full-size images, and the division by the chip's part of the
        // photo turns it into progress. A chip of 1/16 of the area, alone on the link, needs
        // 0.0625 / 0.02 = 3.1 s.
        c->received += kBandwidth * fElapsed / float(n);
        const float progress = c->received / (float(area) / whole);
        c->progress = progress >= 1.0f ? 1.0f : progress;
    }
}

void CSnapshot::RenderAllDraggableRects(IDirect3DDevice9* pDevice)
{
    if (!m_pFirstChip || !m_pQuadVB || !m_pDragRectVB)
        return;
    D3DXVECTOR3 position;
    GetPosition(&position);
    CCamera* camera = CCamera::GetCurrentCamera();
    // Without a camera the photo's own matrix stands in, which makes the distance 0 and the scale
    // a plain 0.995. At a distance of 5 it is 0.995 - 0.002 = 0.993.
    const D3DXMATRIX* eye = camera ? camera->GetWorldMatrix() : GetWorldMatrix();
    const D3DXVECTOR3 d(eye->_41 - position.x, eye->_42 - position.y, eye->_43 - position.z);
    const float distance = D3DXVec3Length(&d);
    // Lifted off the photo, and shrunk so that it stays inside the outline
    // as seen from the camera.
    const float scale = distance > 0 ? 0.995f - kChipLift / distance : 0.995f;
    for (CHIPRECT* c = m_pLastChip; c; c = c->previous)
        DrawChip(pDevice, *c, scale);
}

// Draws the arrived part of the chip with the picture, then, while it is incomplete, a dark quad
// over the rest and a yellow line between the two. s shrinks x and y about the photo's centre.
void CSnapshot::DrawChip(IDirect3DDevice9* pDevice, const CHIPRECT& chip, float s)
{
    static const D3DMATERIAL9 kWhite = [] {
        D3DMATERIAL9 m = EmissiveMaterial(1, 1, 1);
        m.Diffuse = {1, 1, 1, 1};
        return m;
    }();
    static const D3DMATERIAL9 kRed = EmissiveMaterial(0.75f, 0.3f, 0.3f);
    static const D3DMATERIAL9 kYellow = EmissiveMaterial(1, 1, 0);
    static const D3DMATERIAL9 kZero{};
    const float W = float(m_Desc.Width), H = float(m_Desc.Height);
    const float w = m_fWidth, h = m_fHeight;
    // The texture window in full-size pixels: its extent here, its top-left corner in the next
    // line.
    const float uSpan = W * (m_fRightU - m_fLeftU), vSpan = H * (m_fBottomV - m_fTopV);
    const float uOff = W * m_fLeftU, vOff = H * m_fTopV;
    // From a pixel column to the photo's x, clamped to its edge. With 1920 pixels and a window
    // from 0.25 to 0.75, column 960 gives (960 - 480) / 960 * w - w / 2 = 0, the centre, while
    // column 240 would give -0.75 w and ends at -w / 2.
    auto X = [&](int c) { return std::clamp((float(c) - uOff) / uSpan * w - w / 2, -w / 2, w / 2); };
    // Row 0 goes to -h / 2 because the photo's y axis points down in the picture.
    auto Y = [&](int c) { return std::clamp((float(c) - vOff) / vSpan * h - h / 2, -h / 2, h / 2); };
    // The inverse of X for positions already clamped, so a chip cut off by the window shows the
    // matching part of the texture instead of a squeezed whole.
    auto tu = [&](float x) { return m_fLeftU + (m_fRightU - m_fLeftU) * (w / 2 + x) / w; };
    auto tv = [&](float y) { return m_fTopV + (m_fBottomV - m_fTopV) * (h / 2 + y) / h; };
    const float xl = X(chip.left), xr = X(chip.right), yt = Y(chip.top), yb = Y(chip.bottom);
    // Left unclamped so that progress runs over the whole chip, hidden rows included: if its upper
    // half lies above the window, the visible part starts filling only at progress 0.5.
    const float y1 = (float(chip.top) - vOff) / vSpan * h - h / 2;
    const float y2 = (float(chip.bottom) - vOff) / vSpan * h - h / 2;
    const float yp = std::clamp(y1 + (y2 - y1) * chip.progress, -h / 2, h / 2);
    // A photo of colour 0 is invisible in the world, but its chips still show while it is in the
    // viewer.
    const bool bDraw = m_dwColor != 0 || IsInViewer();
    const D3DCOLOR c = m_dwColor;

    LITVERTEX* v = nullptr;
    // All chips and both of their quads share this one buffer, so each is drawn before the next
    // lock overwrites it.
    if (FAILED(m_pQuadVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        MessageBox(nullptr, "Failed to lock frame vertex buffer for quad overlay", kChipCaption, MB_OK);
        return;
    }
    v[0] = {xl * s, yt * s, kChipLift, 0, 0, 1, c, tu(xl), tv(yt)};
    v[1] = {xr * s, yt * s, kChipLift, 0, 0, 1, c, tu(xr), tv(yt)};
    v[2] = {xr * s, yp * s, kChipLift, 0, 0, 1, c, tu(xr), tv(yp)};
    v[3] = {xl * s, yp * s, kChipLift, 0, 0, 1, c, tu(xl), tv(yp)};
    m_pQuadVB->Unlock();
    // A flash shows only in the viewer and goes before the red-flag tint, which shows only outside
    // it.
    const D3DMATERIAL9* material = &kWhite;
    if (m_bRedFlash && IsInViewer())
        material = &s_RedFlashMaterial;
    else if (m_bGreenFlash && IsInViewer())
        material = &s_GreenFlashMaterial;
    else if (m_nJudgement == kRedFlag && !IsInViewer())
        material = &kRed;
    pDevice->SetMaterial(material);
    // Tinted materials are doubled, so a factor of 0.3 acts as 0.6 and the picture does not turn
    // too dark.
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, material == &kWhite ? D3DTOP_MODULATE : D3DTOP_MODULATE2X);
    pDevice->SetFVF(LITVERTEX::FVF);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    // Texture coordinates are fractions, so the 1/8 texture fits the same quad, only coarser, when
    // the full-size one is missing.
    pDevice->SetTexture(0, m_pHighResTexture ? m_pHighResTexture : m_pLowResTexture);
    pDevice->SetStreamSource(0, m_pQuadVB, 0, sizeof(LITVERTEX));
    if (bDraw)
        pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    // Put back at once, since the shade, the line and later drawing would otherwise be doubled
    // too.
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    if (chip.progress >= 1.0f)
        return;

    // The part still on its way is shaded, as translucent as the photo.
    const D3DCOLOR shade = D3DCOLOR(80 - int((255.0f - m_fAlpha) * 80 / 255)) << 24;
    if (FAILED(m_pQuadVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        MessageBox(nullptr, "Failed to lock frame vertex buffer for quad overlay", kChipCaption, MB_OK);
        return;
    }
    // From the reveal line down to the chip's lower edge. The shade's alpha follows the photo's:
    // 80 at 255, 40 at 127.5 and 0 when faded out.
    v[0] = {xl * s, yp * s, kChipLift, 0, 0, 1, shade, 0, 0};
    v[1] = {xr * s, yp * s, kChipLift, 0, 0, 1, shade, 1, 0};
    v[2] = {xr * s, yb * s, kChipLift, 0, 0, 1, shade, 1, 1};
    v[3] = {xl * s, yb * s, kChipLift, 0, 0, 1, shade, 0, 1};
    m_pQuadVB->Unlock();
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // Fog would colour the shade, so it is off for this one draw and then follows the global
    // switch again.
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetMaterial(&kZero);
    if (bDraw)
        pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    pDevice->SetRenderState(D3DRS_FOGENABLE, IsDistanceFogOn() ? TRUE : FALSE);

    LITVERTEX* line = nullptr;
    if (FAILED(m_pDragRectVB->Lock(0, 0, reinterpret_cast<void**>(&line), 0))) {
        MessageBox(nullptr, "Failed to lock frame vertex buffer for draggable rects", kChipCaption, MB_OK);
        return;
    }
    line[0] = {xl * s, yp * s, kChipLift, 0, 0, 1, c, 0, 0};
    line[1] = {xr * s, yp * s, kChipLift, 0, 0, 1, c, 0, 0};
    m_pDragRectVB->Unlock();
    pDevice->SetMaterial(&kYellow);
    // The line borrows the drag rectangle's buffer, and the stream stays bound to it; the next
    // chip binds the quad buffer again before it draws.
    pDevice->SetStreamSource(0, m_pDragRectVB, 0, sizeof(LITVERTEX));
    if (bDraw)
        pDevice->DrawPrimitive(D3DPT_LINESTRIP, 0, 1);
}
