#include "routing/ConvoyVehicle.h"

#include "app/log/Log.h"
#include "app/script/Scenario.h"
#include "routing/ConvoyHeadlight.h"
#include "routing/ConvoyVehicleWheel.h"
#include "routing/PathFollower.h"
#include "routing/Street.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/ClassList.h"
#include "terrain/GroundEdge.h"
#include "view/Camera.h"
#include "view/DataFusionIcon.h"

CConvoyVehicle* CConvoyVehicle::s_pFirst = nullptr;
int CConvoyVehicle::s_nCount = 0;

namespace {

// The frame a truck tests for each hub index; the wheel itself is placed
// by its own table (ConvoyVehicleWheel.cpp).
constexpr const char* kTestedHubFrames[CConvoyVehicle::kWheelCount] = {"LeftFrontHub", "RightFrontHub",
                                                                      "LeftRearHub", "RightRearHub"};

const D3DXVECTOR3 kConvoyOrigin(0, 0, 0);

} // namespace

CConvoyVehicle::CConvoyVehicle(CMeshProperties* pProperties, CPathFollower* pFollower, float fRouteOffset)
    : CMeshObject(&kConvoyOrigin, pProperties)
{
    AppendToClassList(&s_pFirst, this, &CConvoyVehicle::m_pNextConvoyVehicle);
    ++s_nCount;
    if (pFollower) {
        Attach(pFollower);
        pFollower->AddRef();
    }
    m_fRouteOffset = m_fDistance = fRouteOffset;
    CDataFusionIcon::Create("TruckIcon", this);
    m_pHeadlight = CreateConvoyHeadlight(this, kHeadlightRange, kHeadlightAngle, &m_vHeadlightPosition);
    if (GetFramePosition("GroundReference", &m_vGroundReference))
        CreateWheels();
}

CConvoyVehicle::~CConvoyVehicle()
{
    RemoveFromClassList(&s_pFirst, this, &CConvoyVehicle::m_pNextConvoyVehicle);
    --s_nCount;
    // A follower that is being deleted has detached its trucks already.
    if (auto* pFollower = GetPathFollower()) {
        Detach();
        pFollower->Release();
    }
    DeleteConvoyHeadlight(&m_pHeadlight);
    for (CConvoyVehicleWheel*& pWheel : m_pWheels) {
        CConvoyVehicleWheel* p = pWheel;
        pWheel = nullptr;
        delete p;
    }
}

void CConvoyVehicle::CreateWheels()
{
    for (int i = 0; i < kWheelCount; ++i) {
        D3DXVECTOR3 hub;
        if (GetFramePosition(kTestedHubFrames[i], &hub))
            m_pWheels[i] = CreateWheel(this, i);
    }
}

void CConvoyVehicle::DeleteAll(CPathFollower* pFollower)
{
    // Deleting one truck may end its convoy and with it the others: start
    // over after every deletion.
    for (CConvoyVehicle* p = s_pFirst; p;) {
        if (!pFollower || p->GetParent() == pFollower) {
            delete p;
            p = s_pFirst;
        } else {
            p = p->m_pNextConvoyVehicle;
        }
    }
}

CPathFollower* CConvoyVehicle::GetPathFollower() const
{
    CGameObject* pParent = GetParent();
    return pParent && pParent->GetType() == OBJTYPE_PATHFOLLOWER ? static_cast<CPathFollower*>(pParent) : nullptr;
}

CLight* CConvoyVehicle::GetHeadlight() const { return m_pHeadlight; }

void CConvoyVehicle::ForgetWheel(const CConvoyVehicleWheel* pWheel)
{
    for (CConvoyVehicleWheel*& p : m_pWheels)
        if (p == pWheel)
            p = nullptr;
}

void CConvoyVehicle::FrameMove()
{
    CMeshObject::FrameMove();
    CPathFollower* pFollower = GetPathFollower();
    if (!pFollower)
        return;
    float fCovered = 0;
    AdvanceDistance(pFollower, &fCovered);
    m_bActive = m_fDistance >= m_fRouteOffset;
    if (m_bActive)
        m_bActive = pFollower->GetMatrixAtDistance(m_fDistance, GetWorldMatrix(), CPathFollower::kCornerRadius) != 0;
    if (!m_bActive && m_fRouteOffset == 0) {
        // The rear truck has left the route: the convoy ends, this truck
        // with it. Trucks ahead that left earlier waited invisible.
        delete pFollower;
        return;
    }
    if (m_bActive)
        PlaceOnRoute(fCovered);
}

void CConvoyVehicle::AdvanceDistance(CPathFollower* pFollower, float* pfCovered)
{
    if (CScenario::GetScriptState() == 2) {
        // Scrubbing the script moves the truck to the script's time, also
        // backwards.
        const float fDistance = pFollower->GetBaseSpeed() * pFollower->GetTimeOffset() + m_fRouteOffset;
        *pfCovered = fDistance - m_fDistance;
        m_fDistance = fDistance;
    } else {
        *pfCovered = pFollower->GetSpeed() * GetElapsedTime();
        m_fDistance += *pfCovered;
    }
}

void CConvoyVehicle::PlaceOnRoute(float fCovered)
{
    D3DXMATRIX* m = GetWorldMatrix();
    // A route led past the terrain's edge runs on along the edge.
    CGroundEdge::Hold(&m->_41, &m->_42, GetRadius());
    AlignToTerrain();
    const D3DXVECTOR2 ground(m->_41, m->_42);
    m->_43 += (CStreet::FindAtPoint(&ground) ? CStreet::kSurfaceHeight : 0.0f) - m_vGroundReference.z;
    UpdateBoundingSphere(true);
    for (CConvoyVehicleWheel* pWheel : m_pWheels)
        if (pWheel)
            pWheel->Spin(fCovered);
    PlaceConvoyHeadlight(m_pHeadlight, *m, m_vHeadlightPosition);
}

bool CConvoyVehicle::IsShown() const
{
    // Trucks are not shown in the data-fusion view, nor while they wait off
    // their route.
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    return m_bActive && !(pCamera && pCamera->GetViewMode() == CCamera::kViewModeLowResolution);
}

void CConvoyVehicle::Render(IDirect3DDevice9* pDevice)
{
    if (IsShown())
        CMeshObject::Render(pDevice);
}

CConvoyVehicleWheel* CConvoyVehicle::CreateWheel(CConvoyVehicle* pOwner, int nIndex)
{
    CMeshProperties* pWheelRecord = CMeshProperties::GetByXFileName(kWheelXFile);
    if (!pWheelRecord) {
        LogPrint("ERROR: Can't find mesh for convoy vehicle wheel");
        return nullptr;
    }
    return CConvoyVehicleWheel::Create(pWheelRecord, pOwner, nIndex);
}
