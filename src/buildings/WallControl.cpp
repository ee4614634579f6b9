/*
 * Edits the openings of the selected wall with the mouse. A left press on an opening starts a
 * drag, and one on bare wall starts a rubber band that becomes a new window on release; a right
 * release opens a menu for the opening's kind or deletion, and the wheel steps textures, colours
 * or thickness. HitTest decides what an event is aimed at, and the press point, drag index and
 * band flag carry a gesture from press to release. Changes are written straight into the
 * building's description and followed by Rebuilt.
 */
#include "buildings/WallControl.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "buildings/Building.h"
#include "buildings/BuildingPropertiesDialog.h"
#include "platform/win/Menu.h"
#include "platform/win/Window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kWallMargin = 10;
const QColor kWallFilled(0, 192, 0);
// The part of an opening, on each side, in which a press takes its edges.
constexpr float kEdgeZone = 0.1f;
constexpr int kWheelNotch = 120;
// The two factors are not exact inverses: one notch up and one down leave 0.9991 of the thickness.
constexpr float kThickerPerNotch = 1.03f;
constexpr float kThinnerPerNotch = 0.97f;

// The side buttons of the Layout page to the walls, which come in the
// description's order +X, -X, +Y, -Y.
int WallOfSide(int nSideButton)
{
    switch (nSideButton) {
    case CBuildingPropertiesDialog::kSidePosX: return BldgDesc::kPosX;
    case CBuildingPropertiesDialog::kSideNegX: return BldgDesc::kNegX;
    case CBuildingPropertiesDialog::kSideNegY: return BldgDesc::kNegY;
    default: return BldgDesc::kPosY;
    }
}

// An index stepped by n and kept within a group of count entries.
int StepWithin(int nIndex, int n, int nCount) { return std::max(std::min(nIndex + n, nCount - 1), 0); }

} // namespace

CWallControl::CWallControl(QWidget* pParent, CBuilding* pBuilding) : QWidget(pParent), m_pBuilding(pBuilding)
{
    setObjectName("WallControl");
    setWindowTitle("Wall Control");
    setCursor(Qt::ArrowCursor);
    // Tracking delivers moves with no button held, which lets mouseMoveEvent take the focus on
    // hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
}

int CWallControl::Left() const { return kWallMargin; }
int CWallControl::Top() const { return kWallMargin; }
int CWallControl::Right() const { return width() - kWallMargin; }
int CWallControl::Bottom() const { return height() - kWallMargin; }

// Looked up again at each call, so the result follows the side chosen in the dialog. It refers
// into the description, so edits through it need no copying back.
BldgWall& CWallControl::SelectedWall()
{
    return m_pBuilding->GetDescForEdit().Walls[WallOfSide(CBuildingPropertiesDialog::GetSelectedSide())];
}

// A linear map with Ymin at the top. In a window 220 wide with a wall from -5 to 5, pixel 60 lies
// 50 / 200 of the way across and gives -2.5. The window must be larger than its two margins, or
// the divisor is not positive.
D3DXVECTOR2 CWallControl::ToWall(const BldgWall& wall, QPoint p) const
{
    return {wall.Xmin + float(p.x() - Left()) / float(Right() - Left()) * (wall.Xmax - wall.Xmin),
            wall.Ymin + float(p.y() - Top()) / float(Bottom() - Top()) * (wall.Ymax - wall.Ymin)};
}

QPoint CWallControl::ToPixels(const BldgWall& wall, float x, float y) const
{
    return {Left() + int((x - wall.Xmin) / (wall.Xmax - wall.Xmin) * float(Right() - Left())),
            Top() + int((y - wall.Ymin) / (wall.Ymax - wall.Ymin) * float(Bottom() - Top()))};
}

// A null pWall means the point is in the margin, a negative nOpening that it is on bare wall. The
// bounds test comes first because passing it also proves that ToWall's divisors are positive.
// Where openings overlap, the lowest index wins.
CWallControl::Hit CWallControl::HitTest(int x, int y)
{
    Hit hit;
    if (x < Left() || x >= Right() || y < Top() || y >= Bottom())
        return hit;
    hit.pWall = &SelectedWall();
    hit.at = ToWall(*hit.pWall, QPoint(x, y));
    for (int i = 0; i < hit.pWall->nOpenings; ++i) {
        const BldgOpening& o = hit.pWall->pOpenings[i];
        if (o.Xmin <= hit.at.x && hit.at.x <= o.Xmax && o.Ymin <= hit.at.y && hit.at.y <= o.Ymax) {
            hit.nOpening = i;
            break;
        }
    }
    return hit;
}

void CWallControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // Outlines cover their rectangles up to, not including, the right and
    // bottom edges.
    painter.drawRect(Left(), Top(), Right() - Left() - 1, Bottom() - Top() - 1);
    const BldgWall& wall = SelectedWall();
    painter.setBrush(kWallFilled);
    for (int i = 0; i < wall.nOpenings; ++i) {
        const BldgOpening& o = wall.pOpenings[i];
        const QPoint a = ToPixels(wall, o.Xmin, o.Ymin), b = ToPixels(wall, o.Xmax, o.Ymax);
        painter.drawRect(a.x(), a.y(), b.x() - a.x() - 1, b.y() - a.y() - 1);
    }
    // The same test as in FinishRubberBand: a band without area is neither drawn nor made into an
    // opening.
    if (m_bRubberBand && m_ptPress.x() != m_ptCurrent.x() && m_ptPress.y() != m_ptCurrent.y()) {
        painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_ptPress, m_ptCurrent).normalized());
    }
}

void CWallControl::mousePressEvent(QMouseEvent* pEvent)
{
    const QPoint at = pEvent->position().toPoint();
    if (pEvent->button() == Qt::MiddleButton) {
        m_WheelMode = m_WheelMode == kWheelTexture ? kWheelColor : kWheelTexture;
        return;
    }
    if (pEvent->button() != Qt::LeftButton)
        return;
    const Hit hit = HitTest(at.x(), at.y());
    if (!hit.pWall)
        return;
    m_bCapture = true;
    m_ptPress = m_ptCurrent = at;
    if (hit.nOpening < 0)
        m_bRubberBand = true;
    else
        StartDrag(hit);
}

// Copies the opening as it was at the press, so that later moves are measured from there and
// rounding does not add up. On an opening 2 by 2, a press 0.1 from the left and 0.1 from the
// bottom gives fx 0.05 and fy 0.95, which sets kEdgeXmin and kEdgeYmax: a corner drag.
void CWallControl::StartDrag(const Hit& hit)
{
    m_nDragged = hit.nOpening;
    const BldgOpening& o = hit.pWall->pOpenings[hit.nOpening];
    m_AtPress = o;
    const float fx = (hit.at.x - o.Xmin) / (o.Xmax - o.Xmin);
    const float fy = (hit.at.y - o.Ymin) / (o.Ymax - o.Ymin);
    const auto inside = [](float f) { return f >= kEdgeZone && f <= 1 - kEdgeZone; };
    if (inside(fx) && inside(fy)) {
        m_nDragMode = kMoveWhole;
        return;
    }
    m_nDragMode = (fx < kEdgeZone ? kEdgeXmin : 0) | (fx > 1 - kEdgeZone ? kEdgeXmax : 0) |
                  (fy < kEdgeZone ? kEdgeYmin : 0) | (fy > 1 - kEdgeZone ? kEdgeYmax : 0);
}

void CWallControl::mouseMoveEvent(QMouseEvent* pEvent)
{
    setFocus();
    if (!m_bRubberBand && m_nDragged < 0)
        return;
    const QPoint at = pEvent->position().toPoint();
    // The clamp includes Right() and Bottom(), which HitTest excludes, so a drag can reach the
    // wall's far edges exactly.
    m_ptCurrent = QPoint(std::clamp(at.x(), Left(), Right()), std::clamp(at.y(), Top(), Bottom()));
    if (m_nDragged >= 0)
        Drag();
    update();
}

void CWallControl::Drag()
{
    BldgWall& wall = SelectedWall();
    // The wall is looked up anew for each move, so the index from the press is checked against its
    // present list.
    if (m_nDragged >= wall.nOpenings)
        return;
    BldgOpening& o = wall.pOpenings[m_nDragged];
    const D3DXVECTOR2 d = ToWall(wall, m_ptCurrent) - ToWall(wall, m_ptPress);
    if (m_nDragMode == kMoveWhole)
        MoveWhole(o, wall, d);
    else
        MoveEdges(o, wall, d);
    Rebuilt(true);
}

// Shifts both edges of each axis alike, so the size is kept. On a wall from -5 to 5, an opening
// from 3 to 5 dragged by 1 becomes 4 to 6; sx is then -1 and brings it back to 3 to 5.
void CWallControl::MoveWhole(BldgOpening& o, const BldgWall& wall, D3DXVECTOR2 d)
{
    o.Xmin = m_AtPress.Xmin + d.x;
    o.Xmax = m_AtPress.Xmax + d.x;
    o.Ymin = m_AtPress.Ymin + d.y;
    o.Ymax = m_AtPress.Ymax + d.y;
    // Pushed back inside the wall; past the right (bottom) edge wins.
    float sx = 0, sy = 0;
    if (o.Xmin < wall.Xmin)
        sx = wall.Xmin - o.Xmin;
    if (o.Xmax > wall.Xmax)
        sx = wall.Xmax - o.Xmax;
    if (o.Ymin < wall.Ymin)
        sy = wall.Ymin - o.Ymin;
    if (o.Ymax > wall.Ymax)
        sy = wall.Ymax - o.Ymax;
    o.Xmin += sx, o.Xmax += sx;
    o.Ymin += sy, o.Ymax += sy;
}

void CWallControl::MoveEdges(BldgOpening& o, const BldgWall& wall, D3DXVECTOR2 d)
{
    // Wall units per pixel: an opening never gets thinner than one pixel.
    const int nDx = m_ptCurrent.x() - m_ptPress.x(), nDy = m_ptCurrent.y() - m_ptPress.y();
    // The offset in wall units and the one in pixels share their sign, so the quotient is positive
    // whichever way the drag goes.
    const float px = nDx ? d.x / float(nDx) : 0.0f;
    const float py = nDy ? d.y / float(nDy) : 0.0f;
    // With 0.05 units per pixel, an opening from 1 to 2 whose right edge is dragged by -3 stops at
    // 1.05. The wall's limit is applied last and so has the final say.
    if (m_nDragMode & kEdgeXmax)
        o.Xmax = std::min(std::max(m_AtPress.Xmax + d.x, o.Xmin + px), wall.Xmax);
    if (m_nDragMode & kEdgeXmin)
        o.Xmin = std::max(std::min(m_AtPress.Xmin + d.x, o.Xmax - px), wall.Xmin);
    if (m_nDragMode & kEdgeYmax)
        o.Ymax = std::min(std::max(m_AtPress.Ymax + d.y, o.Ymin + py), wall.Ymax);
    if (m_nDragMode & kEdgeYmin)
        o.Ymin = std::max(std::min(m_AtPress.Ymin + d.y, o.Ymax - py), wall.Ymin);
}

void CWallControl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const QPoint at = pEvent->position().toPoint();
    if (pEvent->button() == Qt::RightButton) {
        // No menu opens while the left button is held, so a deletion cannot cut into a drag.
        if (!(pEvent->buttons() & Qt::LeftButton))
            if (const Hit hit = HitTest(at.x(), at.y()); hit.pWall && hit.nOpening >= 0)
                ShowMenu(hit, at);
        return;
    }
    if (pEvent->button() != Qt::LeftButton)
        return;
    m_bCapture = false;
    if (m_bRubberBand)
        FinishRubberBand();
    m_bRubberBand = false;
    m_nDragged = -1;
    update();
}

void CWallControl::FinishRubberBand()
{
    if (m_ptPress.x() == m_ptCurrent.x() || m_ptPress.y() == m_ptCurrent.y())
        return;
    BldgWall& wall = SelectedWall();
    // Sorting the corners lets the band be drawn in any direction: a press at (100, 80) released
    // at (40, 30) gives a from (40, 30) and b from (100, 80).
    const D3DXVECTOR2 a = ToWall(wall, QPoint(std::min(m_ptPress.x(), m_ptCurrent.x()),
                                              std::min(m_ptPress.y(), m_ptCurrent.y())));
    const D3DXVECTOR2 b = ToWall(wall, QPoint(std::max(m_ptPress.x(), m_ptCurrent.x()),
                                              std::max(m_ptPress.y(), m_ptCurrent.y())));
    BldgOpening window;
    window.Flags = BldgOpening::kWindow;
    window.Xmin = a.x, window.Ymin = a.y;
    window.Xmax = b.x, window.Ymax = b.y;
    window.Texture = 0, window.Color = 0;
    // The longer list is built in a separate vector, so SetOpenings is not handed a pointer into
    // the wall's present array.
    std::vector<BldgOpening> openings(wall.pOpenings, wall.pOpenings + wall.nOpenings);
    openings.push_back(window);
    wall.SetOpenings(openings.data(), int(openings.size()));
    Rebuilt(false);
}

void CWallControl::ShowMenu(const Hit& hit, QPoint pixel)
{
    // OnMenuCommand takes its target from these two members, so they must be set before it is
    // called.
    m_pMenuWall = hit.pWall;
    m_nMenuOpening = hit.nOpening;
    const int nKind = hit.pWall->pOpenings[hit.nOpening].GetKind();
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, kMenuWindow, "Window");
    AppendMenu(menu, MF_STRING, kMenuDoor, "Door");
    AppendMenu(menu, MF_STRING, kMenuEmpty, "Empty opening");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, kMenuDelete, "Delete");
    const int kinds[3][2] = {{kMenuWindow, BldgOpening::kWindow},
                             {kMenuDoor, BldgOpening::kDoor},
                             {kMenuEmpty, BldgOpening::kEmpty}};
    for (const auto& [nItem, nItemKind] : kinds)
        CheckMenuItem(menu, UINT(nItem), MF_BYCOMMAND | (nKind == nItemKind ? MF_CHECKED : MF_UNCHECKED));
    const QPoint screen = mapToGlobal(pixel);
    // With TPM_RETURNCMD the call waits and returns the chosen id, or 0 when the menu is
    // dismissed, so the command is handled right here.
    const int nCommand = TrackPopupMenu(menu, TPM_RETURNCMD, screen.x(), screen.y(), 0,
                                        platform::HandleFromWidget(this), nullptr);
    DestroyMenu(menu);
    if (nCommand)
        OnMenuCommand(nCommand);
}

void CWallControl::OnMenuCommand(int nCommand)
{
    m_WheelMode = kWheelTexture;
    if (!m_pMenuWall || m_nMenuOpening < 0 || m_nMenuOpening >= m_pMenuWall->nOpenings)
        return;
    BldgWall& wall = *m_pMenuWall;
    BldgOpening& o = wall.pOpenings[m_nMenuOpening];
    const int nKind = nCommand == kMenuWindow ? BldgOpening::kWindow
                      : nCommand == kMenuDoor ? BldgOpening::kDoor
                      : nCommand == kMenuEmpty ? BldgOpening::kEmpty
                                               : 0;
    if (nKind) {
        if (o.GetKind() == nKind)
            return;
        o.Flags = (o.Flags & ~BldgOpening::kKindMask) | nKind;
        // A window's and a door's tiles come from different groups.
        if (nKind != BldgOpening::kEmpty)
            o.Texture = 0;
        // No repaint of this control is needed, because paintEvent draws all kinds alike.
        Rebuilt(false);
        return;
    }
    if (nCommand != kMenuDelete)
        return;
    std::vector<BldgOpening> rest(wall.pOpenings, wall.pOpenings + wall.nOpenings);
    rest.erase(rest.begin() + m_nMenuOpening);
    wall.SetOpenings(rest.data(), int(rest.size()));
    // The old index no longer names the deleted opening; -1 makes the check at the top turn down a
    // further command.
    m_nMenuOpening = -1;
    Rebuilt(false);
    update();
}

void CWallControl::wheelEvent(QWheelEvent* pEvent)
{
    const QPoint at = pEvent->position().toPoint();
    const Hit hit = HitTest(at.x(), at.y());
    if (!hit.pWall)
        return;
    // Integer division counts whole notches: a delta of 240 gives 2, one of 100 gives 0.
    Wheel(hit, pEvent->angleDelta().y() / kWheelNotch, pEvent->modifiers() & Qt::ControlModifier);
}

// Control comes before what lies under the pointer, so the thickness can be changed over an
// opening too. Without it the target is the opening or the bare wall, and m_WheelMode picks colour
// or texture.
void CWallControl::Wheel(const Hit& hit, int n, bool bControl)
{
    BldgWall& wall = *hit.pWall;
    if (bControl) {
        // One factor per notch, however many a message carries.
        for (int i = 0; i < std::abs(n); ++i)
            wall.Thickness *= n > 0 ? kThickerPerNotch : kThinnerPerNotch;
    } else if (hit.nOpening < 0) {
        if (m_WheelMode == kWheelColor)
            wall.Color = StepWithin(wall.Color, n, CBuilding::GetTextureCount(CBuilding::kColorTextures));
        else
            wall.Texture = StepWithin(wall.Texture, n, CBuilding::GetTextureCount(CBuilding::kWallTextures));
    } else {
        BldgOpening& o = wall.pOpenings[hit.nOpening];
        if (o.GetKind() == BldgOpening::kEmpty)
            return;
        // Windows and doors index different groups, so the step must be limited by the count of
        // the right one: with 5 tiles, two notches up from index 3 stop at 4.
        const int nGroup = o.GetKind() == BldgOpening::kWindow ? CBuilding::kWindowTextures : CBuilding::kDoorTextures;
        if (m_WheelMode == kWheelColor)
            o.Color = StepWithin(o.Color, n, CBuilding::GetTextureCount(CBuilding::kColorTextures));
        else
            o.Texture = StepWithin(o.Texture, n, CBuilding::GetTextureCount(nGroup));
    }
    Rebuilt(true);
}

// SendMessage returns after the main window has handled the message, so with bFrame set the frame
// request is dealt with before the next drag or wheel event.
void CWallControl::Rebuilt(bool bFrame)
{
    m_pBuilding->Rebuild();
    if (bFrame)
        if (HWND hMain = CGameObject::GetMainWindow())
            SendMessage(hMain, WM_APP_RENDER_FRAME, 0, 0);
}
