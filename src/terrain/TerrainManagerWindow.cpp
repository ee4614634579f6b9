/*
 * Draws a top-down picture of the terrain's slot grid and view footprint in a small tool window,
 * of which at most one is open. Toggle creates the widget and keeps it in s_pWindow; the widget's
 * paint event hands its painter and size back to Paint, which lays the slots down first and the
 * footprint over them. Both go through one GridView, so they share a scale and a centre. Nothing
 * is cached: each paint reads the terrain's current slots, tiles and footprint. However the widget
 * is destroyed, its destructor clears s_pWindow, so the pointer doesn't outlive it.
 */
#include "terrain/TerrainManagerWindow.h"

#include "platform/win/FramePlace.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/ResourceIcon.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "platform/win/Windows.h"
#include "terrain/Terrain.h"
#include "terrain/WindowDragPause.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPolygon>
#include <QWidget>

#include <algorithm>
#include <set>
#include <utility>

namespace {

const QColor kBackground(0xFF, 0xFF, 0xE0);
const QColor kVisibleSlot(0x00, 0xA0, 0x00);
const QColor kIdleSlot(0xC0, 0xFF, 0xC0);
const QColor kEmptySlot(0xC0, 0xC0, 0xC0);
constexpr int kLabelBox = 20;
constexpr const char* kCornerNames[4] = {"TL", "TR", "BR", "BL"};

// The icon of the game mode: the standalone editor, the aircraft modes, the
// wheelchair game.
int GameModeIcon()
{
    // Mode 0 takes icon 336 and mode 4 takes 597; every other mode shares 349.
    const int mode = CGameObject::GetGameMode();
    return mode == 0 ? 336 : mode == 4 ? 597 : 349;
}

// Grid units to window pixels: the shown rectangle is centred on the camera
// and spans the slot grid (less one slot) along the window's shorter side.
class GridView {
public:
    GridView(int nWidth, int nHeight) : m_width(nWidth), m_height(nHeight)
    {
        // The shorter side sets the span and the longer one is scaled by the aspect ratio, so a
        // grid unit is equally long both ways. With a 200 by 100 window and a vertical span of 400
        // units, the horizontal span is 400 * 200 / 100 = 800. Both sides must be above zero,
        // since each is a divisor.
        const D3DXVECTOR3* center = CTerrain::GetFootprintCenter();
        if (nWidth < nHeight) {
            m_extentX = float(CTerrain::GetSlotsAcross() * CTerrain::kBlockSize - CTerrain::kBlockSize);
            m_extentY = m_extentX * nHeight / nWidth;
        } else {
            m_extentY = float(CTerrain::GetSlotsDown() * CTerrain::kBlockSize - CTerrain::kBlockSize);
            m_extentX = m_extentY * nWidth / nHeight;
        }
        m_left = center->x - m_extentX / 2;
        m_top = center->y - m_extentY / 2;
    }
    QPoint Map(float x, float y) const
    {
        // In that 200 by 100 window the centre lies 400 units from the left edge and lands on 400
        // * 200 / 800 = 100, the middle. Points outside the span give coordinates outside the
        // window.
        return QPoint(int((x - m_left) * m_width / m_extentX), int((y - m_top) * m_height / m_extentY));
    }

private:
    int m_width, m_height;
    float m_extentX, m_extentY, m_left, m_top;
};

// Slots that hold a tile not being drawn, by block (left, top).
std::set<std::pair<int, int>> IdleTileBlocks()
{
    // Collected once per paint, so that PaintSlots can look each slot up instead of walking the
    // tile list for every one.
    std::set<std::pair<int, int>> blocks;
    for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile())
        if (!(p->GetFlags() & CTerrain::kFlagDrawn))
            blocks.insert({p->GetBlock()->left, p->GetBlock()->top});
    return blocks;
}

void PaintSlots(QPainter* p, const GridView& view)
{
    const TERRAINSLOT* grid = CTerrain::GetSlots();
    if (!grid)
        return;
    const auto idle = IdleTileBlocks();
    p->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    const int count = CTerrain::GetSlotsAcross() * CTerrain::GetSlotsDown();
    for (int i = 0; i < count; ++i) {
        const TERRAINSLOT& slot = grid[i];
        if (slot.dwFlags & CTerrain::kSlotOutside)
            continue;
        // A tile is matched to its slot by the block's left and top alone, so both must hold the
        // same values for the same block.
        const bool holdsIdle = idle.count({slot.rcBlock.left, slot.rcBlock.top}) != 0;
        // Visibility is tested first: a visible slot keeps the strong green even when its tile is
        // idle.
        if (slot.dwFlags & CTerrain::kSlotVisible)
            p->setBrush(kVisibleSlot);
        else if ((slot.dwFlags & CTerrain::kSlotServed) || holdsIdle)
            p->setBrush(kIdleSlot);
        else
            p->setBrush(kEmptySlot);
        QPolygon polygon;
        for (const D3DXVECTOR2& corner : slot.vCorners)
            polygon << view.Map(corner.x, corner.y);
        p->drawPolygon(polygon);
    }
}

void DrawLabel(QPainter* p, const QPoint& at, const char* pszText)
{
    p->drawText(QRect(at.x() - kLabelBox / 2, at.y() - kLabelBox / 2, kLabelBox, kLabelBox), Qt::AlignCenter,
                platform::ShownText(pszText));
}

void PaintFootprint(QPainter* p, const GridView& view)
{
    const D3DXVECTOR3* center = CTerrain::GetFootprintCenter();
    p->setPen(Qt::black);
    p->setBackgroundMode(Qt::TransparentMode);
    DrawLabel(p, view.Map(center->x, center->y), "C");
    const FOOTPRINTCORNER* points = CTerrain::GetFootprint();
    const int count = CTerrain::GetFootprintPointCount();
    // Room for five points; the footprint's count must not exceed this.
    QPoint mapped[5];
    for (int i = 0; i < count; ++i)
        mapped[i] = view.Map(points[i].x, points[i].y);
    // The far edge between two points on it is not the view's own edge.
    p->setBackgroundMode(Qt::OpaqueMode);
    p->setBackground(Qt::white);
    p->setPen(QPen(Qt::black, 1, Qt::DotLine));
    for (int i = 0; i < count; ++i) {
        // The modulo closes the outline: with five points, the last one (4) joins back to 0.
        const int next = (i + 1) % count;
        // An edge is left out only when neither end is a view corner, that is, when both have a
        // negative nCorner.
        if (points[i].nCorner >= 0 || points[next].nCorner >= 0)
            p->drawLine(mapped[i], mapped[next]);
    }
    p->setPen(Qt::black);
    // Labels come after the lines, and the opaque white background keeps their letters readable
    // where lines meet. Points that are no corner are marked "V".
    for (int i = 0; i < count; ++i) {
        const int corner = points[i].nCorner;
        DrawLabel(p, mapped[i], corner >= 0 && corner < 4 ? kCornerNames[corner] : "V");
    }
}

} // namespace

class TerrainManagerWidget : public QWidget {
public:
    explicit TerrainManagerWidget(QWidget* pParent) : QWidget(pParent, Qt::Tool), m_pause(this)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle("Terrain Manager");
        setCursor(Qt::CrossCursor);
        const QPixmap icon = platform::ResourceBitmap(GameModeIcon());
        if (!icon.isNull())
            setWindowIcon(QIcon(icon));
    }
    // Runs on the user's close, on Close and when the parent widget deletes its children, so
    // IsOpen is right after each of them.
    ~TerrainManagerWidget() override { CTerrainManagerWindow::Forget(); }
    CWindowDragPause m_pause;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        CTerrainManagerWindow::Paint(&painter, width(), height());
    }
};

QWidget* CTerrainManagerWindow::s_pWindow = nullptr;

void CTerrain::ToggleTerrainManager(HWND hParent) { CTerrainManagerWindow::Toggle(hParent); }

int CTerrain::IsTerrainManagerOpen() { return CTerrainManagerWindow::IsOpen() ? 1 : 0; }

void CTerrainManagerWindow::Toggle(HWND hParent)
{
    if (s_pWindow) {
        Close();
        return;
    }
    QWidget* parent = platform::WidgetFromHandle(hParent);
    auto* window = new TerrainManagerWidget(parent);
    s_pWindow = window;
    // A fifth of the parent's width, at least 1: a parent 1000 wide gives 200, the same side as
    // with no parent.
    const int side = parent ? std::max(parent->width() / 5, 1) : 200;
    window->resize(side, side);
    platform::FitForOpening(window);
    // Its frame at the top right corner of the parent's client area, placed
    // before it shows.
    if (parent) {
        const QPoint clientTopRight = parent->mapToGlobal(QPoint(parent->width(), 0));
        // Measured after the resize and the fitting, because the left edge is found by subtracting
        // the frame's width: a right edge at 1500 and a frame 216 wide put it at 1284.
        const int width = platform::FrameSize(window).width();
        platform::PlaceFrameTopLeft(window, QPoint(clientTopRight.x() - width, clientTopRight.y()));
    }
    window->show();
}

void CTerrainManagerWindow::Close()
{
    // Deleting a null pointer does nothing, so this may be called with no window open.
    delete s_pWindow;
    s_pWindow = nullptr;
}

void CTerrainManagerWindow::Repaint()
{
    if (s_pWindow)
        s_pWindow->update();
}

void CTerrainManagerWindow::Paint(QPainter* pPainter, int nWidth, int nHeight)
{
    pPainter->fillRect(0, 0, nWidth, nHeight, kBackground);
    // Must come before GridView, which divides by both sizes.
    if (nWidth <= 0 || nHeight <= 0)
        return;
    QFont font("MS Sans Serif");
    font.setPixelSize(15);
    font.setWeight(QFont::Normal);
    pPainter->setFont(font);
    const GridView view(nWidth, nHeight);
    PaintSlots(pPainter, view);
    PaintFootprint(pPainter, view);
}
