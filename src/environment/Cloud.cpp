/*
 * Makes static clouds and plumes, keeps them in one static list, and moves, picks, saves and loads
 * them. A static cloud gets its puffs in its constructor, while a plume starts empty and FrameMove
 * has EmitPuff add them as time passes. Puffs are kept in a list per cloud, maintained by AddVoxel
 * and RemoveVoxel, and are deleted with their cloud. FrameMove, RotateAndRaise, Pick and
 * SaveToFile pass over static clouds. Loading a scene or planting along a mission only constructs
 * clouds, since the constructor links them into the list.
 */
#include "environment/Cloud.h"

#include "app/log/Log.h"
#include "environment/CloudVoxel.h"
#include "environment/VoxelDrawing.h"
#include "mission/Mission.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The greatest distance, in world units, by which a picking ray may miss a plume's base.
constexpr float kCloudPickRadius = 2.0f;
constexpr int kEditDragAndTurn = 3;
constexpr float kAlongMissionPeriod = 0.5f;

} // namespace

CCloud* CCloud::s_pFirst = nullptr;
CCloud* CCloud::s_pLast = nullptr;
int CCloud::s_nCount = 0;

CCloud::CCloud(const D3DXVECTOR3* pCenter, int nPuffs, float fRadius) : CGameObject(0xFFFFFFFF)
{
    // A missing icon is reported but does not stop the cloud from being made.
    if (!LoadIcons())
        MessageBox(nullptr, "Error loading icon for CCloud", "CCloud class constructor", MB_OK);
    Link();
    m_nKind = kStaticCloud;
    D3DXMatrixTranslation(GetWorldMatrix(), pCenter->x, pCenter->y, pCenter->z);
    for (int i = 0; i < nPuffs; ++i) {
        const float theta = RandomRange(0, kPi);
        const float phi = RandomRange(0, 2 * kPi);
        // The square root crowds the puffs towards the rim: about three quarters of them lie
        // beyond half the radius.
        const float d = std::sqrt(RandomRange(0, 1)) * fRadius;
        D3DXMATRIX turn;
        D3DXMatrixIdentity(&turn);
        MatrixRotateWorldAxes(&turn, theta, 0, phi);
        const D3DXVECTOR3 position = *pCenter + MatrixRow(turn, 2) * d;
        // Puffs further out are larger and fainter. With a radius of 30, one at distance 20 gets
        // size 20 and opacity 0.1 + 0.2 x 10 / 30, about 0.17; one at the centre gets 15 and 0.3.
        const float fSize = std::fmax(0.5f * fRadius, d);
        const float fOpacity = 0.1f + 0.2f * (fRadius - d) / fRadius;
        new CCloudVoxel(this, &position, fSize, fOpacity);
    }
}

CCloud::CCloud(const D3DXVECTOR3* pBase, float fPeriod, const VoxelDesc* pDesc) : CGameObject(0xFFFFFFFF)
{
    LoadIcons();
    Link();
    m_nKind = kPlume;
    m_fPeriod = fPeriod;
    // Counting starts now, so the first puff comes after a full period and not at once.
    m_fLastEmission = GetTime();
    // Only the length of the description's random velocity is used, as an upper limit; EmitPuff
    // draws a new direction for every puff.
    m_fMaxRandomSpeed = D3DXVec3Length(&pDesc->RandomVelocity);
    D3DXMatrixTranslation(GetWorldMatrix(), pBase->x, pBase->y, pBase->z);
    m_Desc = *pDesc;
}

void CCloud::Link()
{
    m_pPrevCloud = s_pLast;
    (s_pLast ? s_pLast->m_pNextCloud : s_pFirst) = this;
    s_pLast = this;
    ++s_nCount;
}

CCloud::~CCloud()
{
    // The loop relies on a puff taking itself out of the list when deleted, which moves
    // m_pFirstVoxel on.
    while (m_pFirstVoxel)
        delete m_pFirstVoxel;
    (m_pPrevCloud ? m_pPrevCloud->m_pNextCloud : s_pFirst) = m_pNextCloud;
    (m_pNextCloud ? m_pNextCloud->m_pPrevCloud : s_pLast) = m_pPrevCloud;
    // The icons are shared by the clouds and go with the last one.
    if (--s_nCount == 0)
        DestroyIcons();
}

void CCloud::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}

D3DXVECTOR3* CCloud::GetCoords(D3DXVECTOR3* pOut)
{
    *pOut = MatrixRow(*GetWorldMatrix(), 3);
    return pOut;
}

// Appends the puff, which must not be in a list yet, as its links are overwritten.
void CCloud::AddVoxel(CCloudVoxel* pVoxel)
{
    pVoxel->SetOwnerLinks(m_pLastVoxel, nullptr);
    if (m_pLastVoxel)
        m_pLastVoxel->SetOwnerLinks(m_pLastVoxel->GetPrevVoxel(), pVoxel);
    else
        m_pFirstVoxel = pVoxel;
    m_pLastVoxel = pVoxel;
    ++m_nVoxelCount;
}

// Unlinks the puff without deleting it. It must belong to this cloud, or the wrong ends and count
// would change.
void CCloud::RemoveVoxel(CCloudVoxel* pVoxel)
{
    CCloudVoxel* pPrev = pVoxel->GetPrevVoxel();
    CCloudVoxel* pNext = pVoxel->GetNextVoxel();
    if (pPrev)
        pPrev->SetOwnerLinks(pPrev->GetPrevVoxel(), pNext);
    else
        m_pFirstVoxel = pNext;
    if (pNext)
        pNext->SetOwnerLinks(pPrev, pNext->GetNextVoxel());
    else
        m_pLastVoxel = pPrev;
    // Cleared last, since the neighbours were found through these links.
    pVoxel->SetOwnerLinks(nullptr, nullptr);
    --m_nVoxelCount;
}

void CCloud::FrameMove()
{
    if (m_nKind != kPlume)
        return;
    const float now = GetTime();
    // At most one puff leaves per call, and only when more than a full period has gone by.
    if (!(m_fLastEmission + m_fPeriod < now))
        return;
    EmitPuff();
    // Periods a slow frame missed are skipped, not made up; a period that
    // cannot advance the clock would never leave this loop.
    if (m_fPeriod <= 0) {
        m_fLastEmission = now;
        return;
    }
    // Steps in whole periods to keep the rhythm: with the last emission at 10, a period of 0.5 and
    // the time 11.7, the clock ends at 11.5 and the next puff is due just after 12.
    while (m_fLastEmission + m_fPeriod < now)
        m_fLastEmission += m_fPeriod;
}

void CCloud::EmitPuff()
{
    D3DXVECTOR3 direction(RandomRange(0, 1), RandomRange(0, 1), RandomRange(0, 1));
    D3DXVec3Normalize(&direction, &direction);
    const float fSpeed = RandomRange(0, 1) * m_fMaxRandomSpeed;
    // Works on a copy, so that the plume's own description keeps its values for saving.
    VoxelDesc desc = m_Desc;
    desc.RandomVelocity = direction * fSpeed;
    D3DXVECTOR3 position;
    new CCloudVoxel(this, GetCoords(&position), &desc);
}

// Turns the plume's wind about the vertical by an angle in radians. Its horizontal speed and its z
// stay as they were, and the raise is ignored.
void CCloud::RotateAndRaise(float fAngle, float)
{
    if (m_nKind != kPlume)
        return;
    D3DXVECTOR3& wind = m_Desc.WindVelocity;
    const float fSpeed = std::sqrt(wind.x * wind.x + wind.y * wind.y);
    const float fHeading = std::atan2(wind.y, wind.x) + fAngle;
    wind.x = fSpeed * std::cos(fHeading);
    wind.y = fSpeed * std::sin(fHeading);
}

int CCloud::GetEditFlags()
{
    return m_nKind == kPlume && voxel::CurrentViewMode() == 0 ? kEditDragAndTurn : 0;
}

float CCloud::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    if (m_nKind != kPlume || voxel::CurrentViewMode() != 0)
        return FLT_MAX;
    const D3DXVECTOR3 origin = MatrixRow(*pRayFrame, 3);
    D3DXVECTOR3 position;
    GetCoords(&position);
    D3DXVECTOR3 toPlume = position - origin;
    const float d = D3DXVec3Length(&toPlume);
    // Walks the ray as far as the plume is away and measures the gap left, so the direction must
    // have length 1. At distance 100, a ray 0.01 radians off misses by about 1 and hits; one 0.03
    // off misses by about 3 and does not.
    D3DXVECTOR3 miss = position - (origin + *pRayDir * d);
    return D3DXVec3Length(&miss) <= kCloudPickRadius ? d : FLT_MAX;
}

// Keeps the height above the ground: a cloud at 40 over ground at 10, moved to ground at 25, ends
// at 55.
void CCloud::MoveTo(float x, float y)
{
    D3DXMATRIX* w = GetWorldMatrix();
    const float fAboveGround = w->_43 - CTerrain::GetElevation(w->_41, w->_42);
    const float z = CTerrain::GetElevation(x, y) + fAboveGround;
    const D3DXVECTOR3 shift(x - w->_41, y - w->_42, z - w->_43);
    // Puffs hold world positions of their own, so each takes the same shift. The cloud's matrix is
    // written last because the shift is measured from its old place.
    for (CCloudVoxel* p = m_pFirstVoxel; p; p = p->GetNextVoxel()) {
        D3DXMATRIX* pw = p->GetWorldMatrix();
        pw->_41 += shift.x;
        pw->_42 += shift.y;
        pw->_43 += shift.z;
    }
    w->_41 = x;
    w->_42 = y;
    w->_43 = z;
}

// Returns 0 once the name is copied, otherwise the size needed with the terminator: 6 for "Plume".
int CCloud::GetName(char* buf, int size)
{
    const char* pszName = m_nKind == kPlume ? "Plume" : "Static cloud";
    const int nNeeded = int(std::strlen(pszName)) + 1;
    if (!buf || size < nNeeded)
        return nNeeded;
    std::memcpy(buf, pszName, std::size_t(nNeeded));
    return 0;
}

void CCloud::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    if (m_nKind != kPlume)
        return;
    XMLNODE element = pDoc->AddElement(parent, "Plume", nullptr);
    D3DXVECTOR3 position;
    pDoc->SetVector3Attribute(element, "Coords", GetCoords(&position));
    pDoc->SetFloatAttribute(element, "VoxelPeriod", m_fPeriod);
    m_Desc.SaveToXml(pDoc, element);
    pDoc->ReleaseNode(element);
}

void CCloud::LoadFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    // The description is the first child, whatever it is called.
    XMLNODE child = pDoc->FindChild(element, nullptr);
    // An element without a description makes no plume.
    if (!child || child == INVALID_XMLNODE)
        return;
    VoxelDesc desc;
    desc.LoadFromXml(pDoc, child);
    pDoc->ReleaseNode(child);
    const D3DXVECTOR3 coords = pDoc->GetCheckedVector3Attribute(element, "Coords", kAnyCoordinate);
    // A period shorter than the dialog's least, down to none, would never let
    // the emission catch up: it is raised, and a missing one, which is none,
    // is said too.
    const FileNumberRange periods{kMinimumPeriod, kFileNumberReach};
    // Fetched only to learn whether the attribute is there; the text is ours to free.
    char* pszPeriod = pDoc->GetStringAttribute(element, "VoxelPeriod", nullptr);
    const float fPeriod = pszPeriod ? pDoc->GetCheckedFloatAttribute(element, "VoxelPeriod", kMinimumPeriod, periods)
                                    : CheckFileNumber(pDoc->GetPath(), "VoxelPeriod", 0, kMinimumPeriod, periods);
    delete[] pszPeriod;
    // The local description may go out of scope, as the constructor copies it.
    new CCloud(&coords, fPeriod, &desc);
}

void CCloud::CreatePlumesAlongMission(CMission* pMission, int nCount)
{
    if (!pMission || nCount <= 0)
        return;
    const float fSpacing = pMission->GetLength() / float(nCount);
    const VoxelDesc desc;
    for (int i = 0; i < nCount; ++i) {
        // Lands between 0.7 and 0.9 of each section: on a route of 1000 with 10 plumes the first
        // stands at 70 to 90 and the last at 970 to 990, so none runs past the end.
        const float s = (float(i) + 0.5f) * fSpacing + RandomRange(0.2f, 0.4f) * fSpacing;
        D3DXVECTOR3 position(0, 0, 0);
        pMission->GetPositionAtDistance(s, &position);
        position.z = CTerrain::GetElevation(position.x, position.y);
        // Points with ground at or below 0 are left out, so fewer than nCount plumes may be made.
        if (position.z > 0)
            new CCloud(&position, kAlongMissionPeriod, &desc);
    }
}
