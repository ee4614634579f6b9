// Mouse editing: what a left or right press on the main view does to the
// object under the cursor.
#include "app/shell/Talvex.h"

#include "aircraft/DroneAircraft.h"
#include "aircraft/Snapshot.h"
#include "aircraft/Flight.h"
#include "app/log/Log.h"
#include "app/input/UserControls.h"
#include "app/shell/TalvexHelpers.h"
#include "buildings/Building.h"
#include "editors/MissionPlanner.h"
#include "environment/Light.h"
#include "environment/LightingManager.h"
#include "environment/Tree.h"
#include "mission/Mission.h"
#include "mission/PhotoOp.h"
#include "mission/RFSource.h"
#include "mission/Waypoint.h"
#include "platform/math/NumberText.h"
#include "routing/ConvoyVehicle.h"
#include "routing/PathFollower.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "scene/animated/AnimatedMeshObject.h"
#include "scene/animateddialogs/AnimatedMeshPropertiesDialog.h"
#include "scene/math/MathUtil.h"
#include "scene/objects/GameObject.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "view/Camera.h"
#include "wheelchair/Wheelchair.h"

#include <string>

namespace {

// A scripted camera transition owns the view while it runs.
constexpr int kCameraModeTransition = 2;

void SelectAndRefresh(CGameObject* pObject)
{
    CGameObject::SetSelected(pObject);
    CMissionPlanner::Refresh();
}

// Kind 1 a left click, 2 a right one, on the face the last pick hit.
void ClickBuildingFace(CGameObject* pObject, int nKind)
{
    // Only buildings have faces; the type code alone does not make one.
    if (auto* pBuilding = dynamic_cast<CBuilding*>(pObject))
        pBuilding->OnFaceClicked(nKind);
}

void LogPosition(CGameObject* pObject)
{
    D3DXVECTOR3 p;
    pObject->GetPosition(&p);
    const std::string text = platform::FormatG(p.x) + "," + platform::FormatG(p.y) + "," + platform::FormatG(p.z);
    LogPrint(text.c_str(), false);
}

} // namespace

void CTalvex::OnLeftButtonDown(WPARAM, int x, int y)
{
    if (!IsStandalone())
        return;
    CCamera* camera = CCamera::GetMainCamera();
    if (!camera)
        return;
    // The photo viewer and a scripted flight own the view: a click only
    // holds the mouse.
    if (camera->GetMode() == kCameraModeTransition || CSnapshot::GetPhotoDialog()) {
        CaptureMouse();
        return;
    }
    CGameObject* pHit = PickUnderCursor(x, y);
    if (!pHit) {
        // While an aircraft's information is open the view stays on it.
        if (!CDroneAircraft::GetAircraftPage())
            camera->SetMode(CCamera::kModeDefault, nullptr);
        if (CGameObject::GetSelected())
            SelectAndRefresh(nullptr);
        return;
    }
    // A click on an aircraft in flight makes the camera follow it in the
    // mode it has.
    if (pHit->GetType() == OBJTYPE_DRONEAIRCRAFT && CFlight::AnyFlights())
        camera->SetTarget(pHit);
    if (pHit->GetEditFlags() & 1)
        StartDrag(pHit, x, y);
    ApplyLeftClick(pHit);
}

void CTalvex::StartDrag(CGameObject* pObject, int x, int y)
{
    CaptureMouse();
    m_pDragObject = pObject;
    m_bRightDrag = false;
    m_bRightDragAlone = false;
    pObject->GetPosition(&m_vDragStart);
    m_ptDragClick = POINT{x, y};
    const int nFlags = pObject->GetEditFlags();
    m_bDragScreenAligned = (nFlags & 4) != 0;
    m_bDragFollowsCursor = (nFlags & 8) != 0;
    if (m_bDragScreenAligned) {
        m_fDragScale = m_vDragStart.z * m_fPixelScale;
        return;
    }
    // The object's depth in front of the camera.
    const D3DXMATRIX& eye = *CCamera::GetMainCamera()->GetWorldMatrix();
    const D3DXVECTOR3 offset = m_vDragStart - MatrixRow(eye, 3);
    const D3DXVECTOR3 axis = MatrixRow(eye, 2);
    m_fDragScale = D3DXVec3Dot(&offset, &axis) * m_fPixelScale;
}

// Objects are told apart by their type code; each is cast only after it is
// known to be of that class, since other objects may report the same code.
void CTalvex::ApplyLeftClick(CGameObject* pObject)
{
    switch (pObject->GetType()) {
    case OBJTYPE_BUILDING:
        SelectAndRefresh(pObject);
        ClickBuildingFace(pObject, 1);
        break;
    case OBJTYPE_ANIMATEDMESH:
        SelectAndRefresh(pObject);
        if (auto* pFigure = dynamic_cast<CAnimatedMeshObject*>(pObject))
            ShowAnimatedMeshPropertiesDialog(pFigure);
        break;
    case OBJTYPE_ROADSIDEBOMB:
        SelectAndRefresh(pObject);
        if (auto* pBomb = dynamic_cast<CRoadsideBomb*>(pObject))
            pBomb->ShowPropertiesDialog(m_hWnd);
        break;
    case OBJTYPE_CLOUD:
    case OBJTYPE_PARTICLESYSTEM: SelectAndRefresh(pObject); break;
    case OBJTYPE_WHEELCHAIR:
        SelectAndRefresh(pObject);
        CWheelchair::ShowPhysicsDialog();
        break;
    case OBJTYPE_TREE:
        SelectAndRefresh(pObject);
        if (auto* pTree = dynamic_cast<CTree*>(pObject))
            CTree::ShowPropertiesDialog(pTree);
        break;
    case OBJTYPE_LIGHT:
        SelectAndRefresh(pObject);
        if (auto* pLight = dynamic_cast<CLight*>(pObject))
            OpenLightingManager(m_hWnd, pLight);
        break;
    case OBJTYPE_MESHOBJECT:
    case OBJTYPE_VEHICLE:
    case OBJTYPE_APPLETREE:
        // The low-resolution view is for watching convoys, not for editing.
        if (MainViewMode() == 0) {
            SelectAndRefresh(pObject);
            // The object's properties take the aircraft dialog's place.
            CDroneAircraft::CloseAircraftDialog();
            if (auto* pMeshObject = dynamic_cast<CMeshObject*>(pObject))
                CMeshPropertiesDialog::Open(m_hWnd, pMeshObject);
        }
        break;
    case OBJTYPE_RFSOURCE:
        SelectAndRefresh(pObject);
        if (auto* pSource = dynamic_cast<CRFSource*>(pObject))
            pSource->ShowPropertiesDialog();
        break;
    case OBJTYPE_PHOTOOP:
        SelectAndRefresh(pObject);
        if (auto* pPhotoOp = dynamic_cast<CPhotoOp*>(pObject); pPhotoOp && MainViewMode() == 0)
            pPhotoOp->ShowPropertiesDialog();
        break;
    case OBJTYPE_STREET:
        SelectAndRefresh(pObject);
        if (auto* pStreet = dynamic_cast<CStreet*>(pObject))
            pStreet->OnClick(1);
        break;
    case OBJTYPE_CONVOYVEHICLE:
        CGameObject::SetSelected(pObject);
        // In the data-fusion view a truck stands for its convoy; an object
        // of that type that is not a convoy truck has no convoy to select.
        if (auto* pTruck = dynamic_cast<CConvoyVehicle*>(pObject); pTruck && MainViewMode() == 1)
            CPathFollower::Select(pTruck->GetPathFollower());
        break;
    case OBJTYPE_SNAPSHOT:
        if (auto* pPhoto = dynamic_cast<CSnapshot*>(pObject))
            pPhoto->ShowSelected();
        else
            CGameObject::SetSelected(pObject);
        break;
    case OBJTYPE_CAMERA: CGameObject::SetSelected(pObject); break;
    case OBJTYPE_WAYPOINT: {
        auto* pWaypoint = dynamic_cast<CWaypoint*>(pObject);
        // A mission that flights or vehicles use stays as it is.
        CMission* pMission = pWaypoint ? pWaypoint->GetMission() : nullptr;
        if (!pWaypoint || (pMission && pMission->IsInUse()))
            break;
        pWaypoint->ShowPropertiesDialog(m_hWnd);
        CGameObject::SetSelected(pObject);
        if (pMission)
            CMission::MakeCurrent(pMission);
        CMissionPlanner::Refresh();
        break;
    }
    case OBJTYPE_DIJKSTRANETWORK:
        CGameObject::SetSelected(pObject);
        LogPosition(pObject);
        break;
    case OBJTYPE_DRONEAIRCRAFT:
        // Shown in its information dialog, never selected.
        if (auto* pAircraft = dynamic_cast<CDroneAircraft*>(pObject))
            CDroneAircraft::OpenAircraftDialog(pAircraft);
        break;
    default: break;
    }
}

void CTalvex::OnRightButtonDown(WPARAM, int x, int y)
{
    IsDragAlive();
    CCamera* camera = CCamera::GetMainCamera();
    if (camera && camera->GetViewMode() == CCamera::kViewModeLowResolution && !m_pDragObject) {
        CGameObject* pHit = PickUnderCursor(x, y);
        if (pHit && ApplyLowResolutionRightClick(pHit))
            return;
    }
    if (!m_pDragObject && GrabHeldBoard(x, y))
        return;
    // A right press inside a drag turns the object instead.
    if (!m_pDragObject)
        OpenCommandMenu(POINT{x, y});
    if (m_pDragObject && (m_pDragObject->GetEditFlags() & 2)) {
        m_bRightDrag = true;
        m_ptLastRightDrag = POINT{x, y};
    }
}

// The board held before the eyes is grabbed by the right button too: the
// drag turns it and pulls it nearer or pushes it away, until the release.
bool CTalvex::GrabHeldBoard(int x, int y)
{
    CGameObject* pHit = PickUnderCursor(x, y);
    if (!pHit || pHit->GetType() != OBJTYPE_HELDMAP || !(pHit->GetEditFlags() & 2))
        return false;
    StartDrag(pHit, x, y);
    m_bRightDrag = true;
    m_bRightDragAlone = true;
    m_ptLastRightDrag = POINT{x, y};
    return true;
}

bool CTalvex::ApplyLowResolutionRightClick(CGameObject* pObject)
{
    switch (pObject->GetType()) {
    case OBJTYPE_BUILDING:
        SelectAndRefresh(pObject);
        // With the middle button down the click belongs to the orbit.
        if (!(CUserControls::GetMouseKeyFlags() & MK_MBUTTON))
            ClickBuildingFace(pObject, 2);
        return true;
    case OBJTYPE_PHOTOOP:
        SelectAndRefresh(pObject);
        static_cast<CPhotoOp*>(pObject)->ShowPropertiesDialog();
        return true;
    case OBJTYPE_STREET:
        SelectAndRefresh(pObject);
        static_cast<CStreet*>(pObject)->OnClick(2);
        return true;
    default: return false;
    }
}
