// What the rubber-stamp operations share: the missing-stamp answer, taking
// a stamp on an armed press, and the moving source of the clone tools.
#include "editors/TerrainEditor.h"

#include "platform/win/MessageBox.h"

#include <algorithm>

namespace {

constexpr float kStampStartHeight = 30.0f;

} // namespace

bool CTerrainEditor::LacksStamp(const char* pszCaption)
{
    if (!m_pStampData.empty() || m_bStampArmed)
        return false;
    // The stroke ends first, so the spray's timer cannot ask again while the
    // message is open.
    SetSprayActive(false);
    SetBrushActive(false);
    MessageBox(m_hWnd, "No rubber stamp data...hold alt and left click to set rubber stamp.", pszCaption,
               MB_OK | MB_ICONWARNING);
    return true;
}

void CTerrainEditor::TakeRubberStamp(D3DXVECTOR2 ptOffset)
{
    GrabRubberStamp();
    m_fStampHeight = kStampStartHeight;
    m_bStampGrabbed = true;
    m_bStampArmed = false;
    float gx = 0, gy = 0;
    if (ScreenToGrid(m_ptMouse.x, m_ptMouse.y, &gx, &gy))
        m_ptStampGrab = D3DXVECTOR2(gx, gy);
    m_ptStampOffset = ptOffset;
    UpdateStampMarker(m_ptStampGrab, false);
}

bool CTerrainEditor::CopyCloneSource()
{
    // Half the mouse travel in window pixels, taken as samples.
    const LONG dx = (m_ptMouse.x - m_ptStrokeStart.x) / 2, dy = (m_ptMouse.y - m_ptStrokeStart.y) / 2;
    const RECT& v = m_rcView;
    const RECT source{std::max(m_rcStampSource.left + dx, v.left), std::max(m_rcStampSource.top + dy, v.top),
                      std::min(m_rcStampSource.right + dx, v.right), std::min(m_rcStampSource.bottom + dy, v.bottom)};
    if (source.left == v.left || source.top == v.top || source.right == v.right || source.bottom == v.bottom) {
        SetSprayActive(false);
        SetBrushActive(false);
        MessageBox(m_hWnd, "Rubber stamp grab point must be within terrain editor view.", "Rubber stamp error", MB_OK);
        return false;
    }
    if (source.right <= source.left || source.bottom <= source.top)
        return false;
    std::vector<std::int16_t> stamp;
    stamp.reserve(std::size_t(source.right - source.left) * std::size_t(source.bottom - source.top));
    for (int y = source.top; y < source.bottom; ++y)
        for (int x = source.left; x < source.right; ++x)
            stamp.push_back(HeightAt(x, y));
    m_pStampData = std::move(stamp);
    m_nStampWidth = source.right - source.left;
    m_nStampHeight = source.bottom - source.top;
    return true;
}
