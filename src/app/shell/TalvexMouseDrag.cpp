// Mouse editing: moving a dragged object with the mouse, turning and raising
// it with a right drag inside the drag, and letting go of it.
#include "app/shell/Talvex.h"

#include "editors/MissionPlanner.h"
#include "platform/win/CursorShape.h"
#include "routing/Street.h"
#include "scene/objects/GameObject.h"
#include "view/Camera.h"

#include <cmath>

namespace {

// Radians of turn per pixel of a right drag.
constexpr float kTurnPerPixel = 0.01f;

} // namespace

bool CTalvex::IsDragAlive()
{
    // An object can be deleted while it is held (by a command, a script or
    // its own end); the drag then ends with it.
    if (!m_pDragObject) {
        m_bRightDrag = false;
        m_bRightDragAlone = false;
    }
    return m_pDragObject != nullptr;
}

void CTalvex::OnMouseMove(WPARAM, int x, int y)
{
    if (!IsDragAlive())
        return;
    if (m_bRightDrag) {
        m_pDragObject->RotateAndRaise(float(m_ptLastRightDrag.x - x) * kTurnPerPixel,
                                      float(m_ptLastRightDrag.y - y) * m_fDragScale);
        m_ptLastRightDrag = POINT{x, y};
        return;
    }
    ContinueDrag(x, y);
}

void CTalvex::ContinueDrag(int x, int y)
{
    const float vx = float(x - m_ptDragClick.x) * m_fDragScale;
    const float vy = float(y - m_ptDragClick.y) * m_fDragScale;
    if (m_bDragFollowsCursor) {
        m_pDragObject->MoveTo(float(x), float(y));
    } else if (m_bDragScreenAligned) {
        m_pDragObject->MoveTo(m_vDragStart.x + vx, m_vDragStart.y - vy);
    } else {
        // Over the ground, turned by the camera's heading so that the object
        // goes where the mouse goes on the screen.
        const D3DXMATRIX& eye = *CCamera::GetMainCamera()->GetWorldMatrix();
        const float a = std::atan2(vy, vx) + std::atan2(eye._12, eye._11);
        const float length = std::sqrt(vx * vx + vy * vy);
        m_pDragObject->MoveTo(m_vDragStart.x + length * std::cos(a), m_vDragStart.y + length * std::sin(a));
    }
}

void CTalvex::OnLeftButtonUp(WPARAM, int, int)
{
    ReleaseMouse();
    if (!IsDragAlive())
        return;
    // A street that moved changes where it meets the others.
    if (m_pDragObject->GetType() == OBJTYPE_STREET) {
        CStreet::ComputeAllIntersections();
        CStreet::RebuildAll();
    }
    EndDrag();
}

void CTalvex::EndDrag()
{
    m_pDragObject = nullptr;
    m_bRightDrag = false;
    m_bRightDragAlone = false;
    CMissionPlanner::Refresh();
}

void CTalvex::OnRightButtonUp(WPARAM, int x, int y)
{
    if (!m_bRightDrag || !IsDragAlive())
        return;
    // A drag the right button began ends with it.
    if (m_bRightDragAlone) {
        ReleaseMouse();
        EndDrag();
        return;
    }
    // The left drag goes on from where the turn left the object.
    m_bRightDrag = false;
    m_pDragObject->GetPosition(&m_vDragStart);
    m_ptDragClick = POINT{x, y};
}
