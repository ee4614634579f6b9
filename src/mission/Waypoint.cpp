/*
 * Keeps a waypoint's values, ties its lifetime to its mission's chain and hit-tests its marker or
 * gate. A newly placed waypoint joins the chain first and only then takes values from its
 * predecessor, or defaults when it has none. MoveTo and RotateAndRaise change the stored values,
 * bring the world matrix into line and end in RouteChanged, while ApplyToAllWaypoints and
 * LowerTolerances leave the route and the modified mark to their caller. Heights and tolerances
 * are held in metres and converted to grid units for the world matrix and the route.
 */
#include "mission/Waypoint.h"

#include "mission/Mission.h"
#include "mission/MissionPropertiesDialog.h"
#include "terrain/Terrain.h"

#include <cfloat>
#include <cstring>

int CWaypoint::s_nWaypointCount = 0;
bool CWaypoint::s_bHideWaypoints = false;

namespace {

constexpr D3DCOLOR kNormalColor = 0xFFFFFF00; // yellow
constexpr float kSearchAreaMeters = 1000.0f;

// What the first waypoint placed in a mission gets.
constexpr float kDefaultHeightGrid = 10.0f;
constexpr float kDefaultSpacingGrid = 6.67f;
constexpr float kDefaultToleranceMeters = 10.0f;

// The marker's box for picking, in the waypoint's frame, and the gate's
// boxes in the gate frame: each post (21 apart, 0.75 thick, 25 high) and the
// banner between them, as they are drawn. The opening between the posts is
// empty: a click through it reaches what stands beyond, such as a vehicle
// at the start.
constexpr float kMarkerHalfSize = 3.0f;
constexpr float kMarkerHalfThickness = 0.15f;
constexpr float kGatePostRadius = 0.75f;
constexpr float kGatePostDistance = 21.0f;
constexpr float kGatePostHeight = 25.0f;
constexpr float kBannerHalfWidth = 10.1f;
constexpr float kBannerHalfThickness = 0.1f;
constexpr float kBannerBottom = 18.0f;
constexpr float kBannerTop = 23.0f;

struct PickBox {
    float xMin, xMax, yMin, yMax, zMin, zMax;
};
// 10.5, as the posts stand 21 apart from centre to centre. Each fills 9.75 to 11.25 on its side of
// the middle, so the banner's half width of 10.1 ends inside the posts and leaves no gap.
constexpr float kPostY = kGatePostDistance / 2;
constexpr PickBox kGateBoxes[] = {
    {-kGatePostRadius, kGatePostRadius, -kPostY - kGatePostRadius, -kPostY + kGatePostRadius, 0, kGatePostHeight},
    {-kGatePostRadius, kGatePostRadius, kPostY - kGatePostRadius, kPostY + kGatePostRadius, 0, kGatePostHeight},
    {-kBannerHalfThickness, kBannerHalfThickness, -kBannerHalfWidth, kBannerHalfWidth, kBannerBottom, kBannerTop},
};

D3DMATERIAL9 PlainMaterial(float r, float g, float b)
{
    D3DMATERIAL9 material;
    std::memset(&material, 0, sizeof material);
    material.Diffuse = {r, g, b, 1.0f};
    material.Ambient = material.Diffuse;
    return material;
}

} // namespace

CWaypoint::CWaypoint(float x, float y, CMission* pMission) : CGameObject(kNormalColor)
{
    CommonConstructorLogic();
    m_fXcoord = x;
    m_fYcoord = y;
    m_pMission = pMission;
    // Links the waypoint into the chain, so it must come before the test of m_pPrevious. The
    // coordinates are set earlier because CopyFromPrevious measures the step from them.
    pMission->AddWaypoint(this, true);
    if (m_pPrevious)
        CopyFromPrevious();
    else
        TakePlannerDefaults();
    RestoreIfDeviceExists();
}

CWaypoint::CWaypoint(CXmlDocument* pDoc, XMLNODE element, CMission* pMission) : CGameObject(kNormalColor)
{
    CommonConstructorLogic();
    m_pMission = pMission;
    Read(pDoc, element);
    pMission->AddWaypoint(this, false);
    RestoreIfDeviceExists();
}

CWaypoint::~CWaypoint()
{
    // Closed first, while the waypoint is still whole and in the chain, so that the dialog does
    // not go on showing a deleted one.
    if (IsPropertiesDialogOpen() && CMissionPropertiesDialog::GetWaypoint() == this)
        ClosePropertiesDialog();
    --s_nWaypointCount;
    if (s_nWaypointCount == 0)
        DeleteDeviceObjects();
    else
        RebuildSearchAreaVertexBuffer(nullptr); // releases the band only
    m_pMission->RemoveWaypoint(this);
}

void CWaypoint::CommonConstructorLogic()
{
    ++s_nWaypointCount;
    m_SelectedMaterial = PlainMaterial(0.5f, 1.0f, 0.5f);
    m_CoveredMaterial = PlainMaterial(1.0f, 0.5f, 0.5f);
    float size = CTerrain::MetersToGrid(kSearchAreaMeters);
    m_vSearchAreaSize = D3DXVECTOR2(size, size);
}

void CWaypoint::CopyFromPrevious()
{
    const CWaypoint* p = m_pPrevious;
    m_fMetersAboveTerrain = p->m_fMetersAboveTerrain;
    m_nFormationType = p->m_nFormationType;
    m_fFormationSpacing = p->m_fFormationSpacing;
    m_fAltitudeTolerance = p->m_fAltitudeTolerance;
    m_fDistanceTolerance = p->m_fDistanceTolerance;
    m_fSpacingTolerance = p->m_fSpacingTolerance;
    m_fRollAngle = p->m_fRollAngle;
    // Only this flag is inherited; the hidden, leave-aircraft and search-area flags stay with the
    // waypoint they were set on.
    if (p->m_dwFlags & kFlagHugTerrain)
        m_dwFlags |= kFlagHugTerrain;
    // Provisional until the route is rebuilt, which measures in 3-D.
    D3DXVECTOR2 step = GetCoordinates() - p->GetCoordinates();
    // With 120 at the previous waypoint, a step of (3, 4) gives 125.
    m_fDistance = p->m_fDistance + D3DXVec2Length(&step);
}

void CWaypoint::TakePlannerDefaults()
{
    m_fMetersAboveTerrain = CTerrain::GridToMeters(kDefaultHeightGrid);
    m_nFormationType = kFormationArray;
    m_fFormationSpacing = CTerrain::GridToMeters(kDefaultSpacingGrid);
    m_fAltitudeTolerance = kDefaultToleranceMeters;
    m_fDistanceTolerance = kDefaultToleranceMeters;
    m_fSpacingTolerance = kDefaultToleranceMeters;
    m_fRollAngle = 0;
}

void CWaypoint::RestoreIfDeviceExists()
{
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

// Counts the links back to the first waypoint, which has index 0, so the cost grows with the place
// in the chain.
int CWaypoint::GetIndex() const
{
    int n = 0;
    for (const CWaypoint* p = m_pPrevious; p; p = p->m_pPrevious)
        ++n;
    return n;
}

float CWaypoint::GetDistanceTolerance() const { return CTerrain::MetersToGrid(m_fDistanceTolerance); }

float CWaypoint::GetAltitudeTolerance() const { return CTerrain::MetersToGrid(m_fAltitudeTolerance); }

float CWaypoint::GetSpacingTolerance() const { return CTerrain::MetersToGrid(m_fSpacingTolerance); }

// The route's height here, not the ground's: the elevation plus the height above it. It reads the
// stored coordinates, so a move must set those first.
float CWaypoint::GroundZ() const
{
    return CTerrain::GetElevation(m_fXcoord, m_fYcoord) + CTerrain::MetersToGrid(m_fMetersAboveTerrain);
}

void CWaypoint::RouteChanged()
{
    m_pMission->ClearCoverage();
    m_pMission->RebuildSpline();
    m_pMission->SetModified(true);
}

void CWaypoint::MoveTo(float x, float y)
{
    m_fXcoord = x;
    m_fYcoord = y;
    D3DXMATRIX* world = GetWorldMatrix();
    world->_41 = x;
    world->_42 = y;
    // The metres above the terrain stay the same, so a waypoint moved onto a hill rises with it.
    world->_43 = GroundZ();
    RebuildSearchAreaVertexBuffer(GetDevice());
    RouteChanged();
}

void CWaypoint::RotateAndRaise(float fAngle, float fDz)
{
    // fDz is in grid units and the field in metres; GroundZ converts back for the matrix.
    m_fMetersAboveTerrain += CTerrain::GridToMeters(fDz);
    GetWorldMatrix()->_43 = GroundZ();
    if (m_pMission->GetMissionType() == CMission::kTypeCas)
        m_fRollAngle += fAngle;
    RouteChanged();
}

void CWaypoint::GetGateMatrix(D3DXMATRIX* pOut)
{
    *pOut = *GetWorldMatrix();
    pOut->_43 -= CTerrain::MetersToGrid(m_fMetersAboveTerrain);
}

bool CWaypoint::GateMeets(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float fMargin)
{
    // Gates are drawn in the driving mode only, and hidden waypoints never.
    if (GetGameMode() != 0 || !IsVisible())
        return false;
    const D3DXVECTOR3 along = to - from;
    const float length = D3DXVec3Length(&along);
    D3DXMATRIX ray;
    D3DXMatrixTranslation(&ray, from.x, from.y, from.z);
    D3DXMATRIX gate;
    GetGateMatrix(&gate);
    // With a margin of 2, a post reaches 2.75 from its centre instead of 0.75. The first box met
    // settles the answer, and the point where it was met is dropped.
    for (const PickBox& box : kGateBoxes) {
        D3DXVECTOR3 met;
        if (IntersectRayBox(box.xMin - fMargin, box.xMax + fMargin, box.yMin - fMargin, box.yMax + fMargin,
                            box.zMin - fMargin, box.zMax + fMargin, &ray, &along, &gate, &met, nullptr) <= length)
            return true;
    }
    return false;
}

void CWaypoint::GetPostTops(D3DXVECTOR3 tops[2])
{
    D3DXMATRIX gate;
    GetGateMatrix(&gate);
    const D3DXVECTOR3 local[] = {{0, -kPostY, kGatePostHeight}, {0, kPostY, kGatePostHeight}};
    for (int i = 0; i < 2; ++i)
        D3DXVec3TransformCoord(&tops[i], &local[i], &gate);
}

// FLT_MAX stands for no hit, so a waypoint that cannot be picked loses to anything that was hit.
float CWaypoint::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    if (m_pMission->IsInUse() || s_bHideWaypoints)
        return FLT_MAX;
    if (GetGameMode() != 0)
        return IntersectRayBox(-kMarkerHalfSize, kMarkerHalfSize, -kMarkerHalfSize, kMarkerHalfSize,
                               -kMarkerHalfThickness, kMarkerHalfThickness, pRayFrame, pRayDir, GetWorldMatrix(),
                               GetReferencePointField(), nullptr);
    // The hidden flag counts only for gates; outside game mode 0 the marker is tested even with
    // the flag set.
    if (!IsVisible())
        return FLT_MAX;
    D3DXMATRIX gate;
    GetGateMatrix(&gate);
    float nearest = FLT_MAX;
    for (const PickBox& box : kGateBoxes) {
        D3DXVECTOR3 hit;
        const float d = IntersectRayBox(box.xMin, box.xMax, box.yMin, box.yMax, box.zMin, box.zMax, pRayFrame,
                                        pRayDir, &gate, &hit, nullptr);
        // The reference point is written only for a nearer hit, so it matches the distance
        // returned: hits at 52, 40 and 45 leave 40 and its point. With no hit it stays as it was.
        if (d < nearest) {
            nearest = d;
            *GetReferencePointField() = hit;
        }
    }
    return nearest;
}

void CWaypoint::SetAlpha(float fAlpha)
{
    for (D3DMATERIAL9* material : {GetMaterial(), &m_SelectedMaterial, &m_CoveredMaterial}) {
        material->Diffuse.a = fAlpha;
        material->Ambient.a = fAlpha;
    }
}

bool CWaypoint::SetHideWaypoints(bool bHide)
{
    bool bPrevious = s_bHideWaypoints;
    s_bHideWaypoints = bHide;
    return bPrevious;
}

// Returns 0 once the name is copied, else the size needed with its terminator, leaving buf
// untouched: a name of 9 characters and a buffer of 8 give 10.
int CWaypoint::GetName(char* buf, int size)
{
    const char* name = m_pMission->GetFileName();
    int needed = static_cast<int>(std::strlen(name)) + 1;
    if (size < needed)
        return needed;
    std::memcpy(buf, name, static_cast<size_t>(needed));
    return 0;
}

void CWaypoint::ApplyToAllWaypoints()
{
    for (CWaypoint* p = m_pMission->GetFirstWaypoint(); p; p = p->m_pNext) {
        if (p == this)
            continue;
        p->m_fFormationSpacing = m_fFormationSpacing;
        p->m_fMetersAboveTerrain = m_fMetersAboveTerrain;
        p->m_nFormationType = m_nFormationType;
        p->m_fDistanceTolerance = m_fDistanceTolerance;
        p->m_fAltitudeTolerance = m_fAltitudeTolerance;
        p->m_fSpacingTolerance = m_fSpacingTolerance;
        // Replaces one bit and keeps the rest: flags of 0x6 with 0x1 in this waypoint become 0x7.
        p->m_dwFlags = (p->m_dwFlags & ~kFlagHugTerrain) | (m_dwFlags & kFlagHugTerrain);
    }
}

// Both pairs are checked, with no early exit. A height tolerance of 45 over a height of 30 becomes
// 30 and the result is true; a second call finds nothing to lower and returns false, so repeated
// refreshes do not keep marking the mission. The distance tolerance has no such limit.
bool CWaypoint::LowerTolerances()
{
    bool bLowered = false;
    if (m_fAltitudeTolerance > m_fMetersAboveTerrain) {
        m_fAltitudeTolerance = m_fMetersAboveTerrain;
        bLowered = true;
    }
    if (m_fSpacingTolerance > m_fFormationSpacing) {
        m_fSpacingTolerance = m_fFormationSpacing;
        bLowered = true;
    }
    return bLowered;
}
