/*
 * Shows one side's door and window masks as two rows of slots and flips a bit on a left click.
 * Painting lays the slots out and stores them, and clicks are tested against that stored layout,
 * so a change of side or counts needs a repaint before clicks can match it. The mask pointers lead
 * into the building's own description, so a flipped bit is in place when the rebuild starts.
 */
#include "buildings/LayoutWindow.h"

#include "buildings/Building.h"
#include "buildings/BuildingPropertiesDialog.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargin = 10;
const QColor kFilled(0, 192, 0);

bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void DrawSlots(QPainter& painter, const RECT* pSlots, int n, int nMask)
{
    for (int k = 0; k < n; ++k) {
        const RECT& r = pSlots[k];
        painter.setBrush((nMask >> k) & 1 ? QBrush(kFilled) : Qt::NoBrush);
        // The outline covers the rectangle's pixels up to, not including,
        // its right and bottom edges.
        painter.drawRect(QRect(int(r.left), int(r.top), int(r.right - r.left - 1), int(r.bottom - r.top - 1)));
    }
}

} // namespace

CLayoutWindow::CLayoutWindow(QWidget* pParent, CBuilding* pBuilding) : QWidget(pParent), m_pBuilding(pBuilding)
{
    setObjectName("LayoutWindow");
    setWindowTitle("Layout Window");
    setCursor(Qt::ArrowCursor);
}

// The X sides take the Y repeats, because a wall facing along x runs along y. The pointers lead
// into d and must not outlive it; an unlisted button means +Y.
CLayoutWindow::Side CLayoutWindow::SideOf(BldgDesc& d, int nSideButton)
{
    switch (nSideButton) {
    case CBuildingPropertiesDialog::kSidePosX:
        return {d.YdoorRepeat, d.YwindowRepeat, &d.DoorMaskPosX, &d.WindowMaskPosX};
    case CBuildingPropertiesDialog::kSideNegX:
        return {d.YdoorRepeat, d.YwindowRepeat, &d.DoorMaskNegX, &d.WindowMaskNegX};
    case CBuildingPropertiesDialog::kSideNegY:
        return {d.XdoorRepeat, d.XwindowRepeat, &d.DoorMaskNegY, &d.WindowMaskNegY};
    default: return {d.XdoorRepeat, d.XwindowRepeat, &d.DoorMaskPosY, &d.WindowMaskPosY};
    }
}

void CLayoutWindow::LayOutSlots(int n, int W, int nTop, int nBottom, RECT* pSlots)
{
    for (int k = 0; k < n; ++k) {
        RECT& r = pSlots[k];
        // Each slot starts on the line that ends the one before it.
        r.left = k == 0 ? kMargin : pSlots[k - 1].right - 1;
        // Multiplying before dividing keeps rounding from adding up: W = 120 and n = 3 give right
        // edges 43, 76 and 110, the last one exactly at the margin.
        r.right = (k + 1) * (W - 2 * kMargin) / n + kMargin;
        r.top = nTop;
        r.bottom = nBottom;
    }
}

void CLayoutWindow::ComputeSlots(const Side& side)
{
    const int W = width(), H = height();
    // The clamp protects the slot arrays and also keeps k within the mask's 32 bits.
    m_nDoorSlots = std::clamp(side.nBays, 0, kMaxSlots);
    m_nWindowSlots = m_pBuilding->GetDesc().Stories < 2 ? 0 : std::clamp(side.nColumns, 0, kMaxSlots);
    LayOutSlots(m_nDoorSlots, W, H / 2, H - kMargin, m_DoorSlots);
    // This row ends one past H / 2 and so shares that pixel line with the door row. Toggle tries
    // the doors first, which gives them the shared line.
    LayOutSlots(m_nWindowSlots, W, kMargin, H / 2 + 1, m_WindowSlots);
}

void CLayoutWindow::paintEvent(QPaintEvent*)
{
    const Side side = SideOf(m_pBuilding->GetDescForEdit(), CBuildingPropertiesDialog::GetSelectedSide());
    ComputeSlots(side);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    DrawSlots(painter, m_DoorSlots, m_nDoorSlots, *side.pDoorMask);
    DrawSlots(painter, m_WindowSlots, m_nWindowSlots, *side.pWindowMask);
}

void CLayoutWindow::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    const QPoint at = pEvent->position().toPoint();
    if (!Toggle(at.x(), at.y()))
        return;
    update();
    m_pBuilding->Rebuild();
}

bool CLayoutWindow::Toggle(int x, int y)
{
    const Side side = SideOf(m_pBuilding->GetDescForEdit(), CBuildingPropertiesDialog::GetSelectedSide());
    for (int k = 0; k < m_nDoorSlots; ++k) {
        if (Contains(m_DoorSlots[k], x, y)) {
            *side.pDoorMask ^= int(1u << k);
            return true;
        }
    }
    for (int k = 0; k < m_nWindowSlots; ++k) {
        if (Contains(m_WindowSlots[k], x, y)) {
            *side.pWindowMask ^= int(1u << k);
            return true;
        }
    }
    return false;
}
