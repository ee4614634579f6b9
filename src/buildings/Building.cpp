// A building's life: construction from a description or a clone, the
// class-wide list and the current building, bounds, names and the
// footprint queries.
#include "buildings/Building.h"

#include "buildings/BuildingMeshWriter.h"
#include "buildings/BuildingPropertiesDialog.h"
#include "environment/ShadowVolume.h"
#include "mission/PhotoOp.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The building that brings this count back to 0 frees the shared atlas data and the icons.
int CBuilding::s_nCount = 0;
CBuilding* CBuilding::s_pHead = nullptr;
CBuilding* CBuilding::s_pTail = nullptr;
CBuilding* CBuilding::s_pCurrent = nullptr;
HICON CBuilding::s_hIcon = nullptr;
HICON CBuilding::s_hSelectedIcon = nullptr;

CBuilding::CBuilding(float x, float y, const BldgDesc& desc) : CGameObject(0xFFFFFFFF)
{
    CommonConstructorLogic(x, y, desc, nullptr);
}

// A clone takes the source's description and name but not its rotation, since the common logic
// sets a pure translation.
CBuilding::CBuilding(float x, float y, const CBuilding& source) : CGameObject(0xFFFFFFFF)
{
    CommonConstructorLogic(x, y, source.m_Desc, source.m_pszName);
}

// Links the building at the list's tail, places it on the terrain and prepares its description
// before any mesh is made from it.
void CBuilding::CommonConstructorLogic(float x, float y, const BldgDesc& desc, const char* pszName)
{
    ++s_nCount;
    m_pPrevBuilding = s_pTail;
    if (s_pTail)
        s_pTail->m_pNextBuilding = this;
    else
        s_pHead = this;
    s_pTail = this;
    AddToMovingList();
    D3DXMatrixTranslation(GetWorldMatrix(), x, y, CTerrain::GetElevation(x, y));
    // The atlas groups must be loaded before ClampTextureIndices, which measures each index
    // against its group's size.
    LoadTextureSpecs();
    m_Desc = desc;
    ClampTextureIndices();
    m_pszName = StrDup(pszName);
    if (s_nCount == 1 && !GetMainWindow()) {
        MessageBox(nullptr, "Attempt to create CBuilding without main window.",
                   "CBuilding::CommonConstructorLogic()", MB_OK);
        // Leaving here keeps the building listed and counted, but without icons, buffers or
        // bounds, and not current.
        return;
    }
    // The second test loads the icons for a later building when an earlier one did not get them.
    if (s_nCount == 1 || !s_hIcon) {
        s_hIcon = LoadIcon(nullptr, kIconNormal);
        s_hSelectedIcon = LoadIcon(nullptr, kIconSelected);
    }
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
    else
        UpdateBounds();
    s_pCurrent = this;
    if (CBuildingPropertiesDialog::GetDialog())
        ShowPropertiesDialog();
}

namespace {

// Lowers an index above its group's last entry to that entry.
void Clamp(int& nIndex, int nGroup)
{
    // In a group of 12 tiles an index of 15 becomes 11. An empty group gives -1 as its last entry,
    // and the index then falls to 0.
    const int nLast = CBuilding::GetTextureCount(nGroup) - 1;
    if (nIndex > nLast)
        nIndex = std::max(nLast, 0);
}

} // namespace

void CBuilding::ClampTextureIndices()
{
    BldgDesc& d = m_Desc;
    Clamp(d.DoorTex, kDoorTextures);
    Clamp(d.WindowTex, kWindowTextures);
    Clamp(d.AwningTex, kAwningTextures);
    Clamp(d.RoofTex, kRoofTextures);
    Clamp(d.DomeTex, kColorTextures);
    Clamp(d.BalconyFloorTex, kBalconyTextures);
    Clamp(d.CorniceTex, kCorniceTextures);
    Clamp(d.WallTex, kWallTextures);
    for (int* pColor : {&d.DoorColor, &d.WindowColor, &d.RoofColor, &d.BalconyColor, &d.CorniceColor, &d.WallColor})
        Clamp(*pColor, kColorTextures);
    // The walls are held whether or not kEditWalls is set, so switching it on later finds indices
    // already within range.
    for (BldgWall& wall : d.Walls) {
        Clamp(wall.Color, kColorTextures);
        Clamp(wall.Texture, kWallTextures);
        for (int i = 0; i < wall.nOpenings; ++i) {
            BldgOpening& o = wall.pOpenings[i];
            if (o.GetKind() == BldgOpening::kEmpty)
                continue;
            // Every kind that is neither a window nor empty is measured against the door tiles.
            Clamp(o.Texture, o.GetKind() == BldgOpening::kWindow ? kWindowTextures : kDoorTextures);
            Clamp(o.Color, kColorTextures);
        }
    }
}

CBuilding::~CBuilding()
{
    // Before the name goes: a closing dialog would otherwise store into it.
    CBuildingPropertiesDialog::OnBuildingDestroyed(this);
    ReleaseOwnBuffers();
    delete[] m_pszName;
    m_pszName = nullptr;
    if (--s_nCount == 0) {
        DeleteDeviceObjects();
        FreeTextureSpecs();
        DestroyIcon(s_hIcon);
        DestroyIcon(s_hSelectedIcon);
        s_hIcon = s_hSelectedIcon = nullptr;
    }
    // A missing neighbour means this building was an end of the list, so the head or tail moves
    // instead.
    if (m_pPrevBuilding)
        m_pPrevBuilding->m_pNextBuilding = m_pNextBuilding;
    else
        s_pHead = m_pNextBuilding;
    if (m_pNextBuilding)
        m_pNextBuilding->m_pPrevBuilding = m_pPrevBuilding;
    else
        s_pTail = m_pPrevBuilding;
    for (CPhotoOp*& pPhotoOp : m_pFacePhotoOps) {
        CPhotoOp* p = pPhotoOp;
        // The slot is emptied before the delete, so nothing that runs during the photo-op's
        // destruction finds a dying pointer in it.
        pPhotoOp = nullptr;
        delete p;
    }
    // This must follow the unlinking: s_pTail is then the newest remaining building, or null when
    // none is left.
    if (s_pCurrent == this)
        s_pCurrent = s_pTail;
    // The shadow volume is a child: the base destructor takes it along.
    m_pShadowVolume = nullptr;
}

void CBuilding::DeleteAll()
{
    // Each destructor unlinks its building and so advances s_pHead, which ends the loop.
    while (s_pHead)
        delete s_pHead;
}

// Where footprints overlap, the oldest building wins. The test is the rectangle even for a round
// building.
CBuilding* CBuilding::FindAtPoint(const D3DXVECTOR2* pPoint)
{
    for (CBuilding* p = s_pHead; p; p = p->m_pNextBuilding)
        if (p->IsInFootprint(pPoint))
            return p;
    return nullptr;
}

// Moves the four corners into the world relative to the point, then compares the cross products of
// neighbouring corners. The point is inside when they all turn the same way. For an unrotated 4 by
// 2 building at the origin, the point (1, 0) gives 4, 2, 4, 6; the point (3, 0) gives 4, then -2,
// and fails.
bool CBuilding::IsInFootprint(const D3DXVECTOR2* pPoint)
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    const float X = m_Desc.Xdim / 2, Y = m_Desc.Ydim / 2;
    const float corners[4][2] = {{-X, -Y}, {X, -Y}, {X, Y}, {-X, Y}};
    D3DXVECTOR2 a[4];
    for (int i = 0; i < 4; ++i) {
        a[i].x = corners[i][0] * m._11 + corners[i][1] * m._21 + m._41 - pPoint->x;
        a[i].y = corners[i][0] * m._12 + corners[i][1] * m._22 + m._42 - pPoint->y;
    }
    float fLast = 0;
    for (int i = 0; i < 4; ++i) {
        const D3DXVECTOR2& p = a[i];
        const D3DXVECTOR2& q = a[(i + 1) % 4];
        const float c = p.x * q.y - q.x * p.y;
        // Zero means the point lies on this edge's line. Skipping it leaves the verdict to the
        // other edges, so the border counts as inside.
        if (c == 0)
            continue;
        if (fLast != 0 && (c > 0) != (fLast > 0))
            return false;
        fLast = c;
    }
    return true;
}

bool CBuilding::ContainsPoint(const D3DXVECTOR2* pPoint)
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    const float dx = pPoint->x - m._41, dy = pPoint->y - m._42;
    // Projecting the offset on the matrix's first two rows undoes the rotation without an inverse,
    // which holds while the matrix only turns about z and does not scale.
    const float px = dx * m._11 + dy * m._12;
    const float py = dx * m._21 + dy * m._22;
    if (std::fabs(px) > m_Desc.Xdim / 2 || std::fabs(py) > m_Desc.Ydim / 2)
        return false;
    if (!(m_Desc.Flags & BldgDesc::kRound))
        return true;
    const float t = std::atan2(py, px);
    const float ex = std::cos(t) * m_Desc.Xdim / 2, ey = std::sin(t) * m_Desc.Ydim / 2;
    return std::sqrt(ex * ex + ey * ey) >= std::sqrt(px * px + py * py);
}

void CBuilding::UpdateBounds()
{
    const BldgDesc& d = m_Desc;
    // An awning's slant length is foreshortened by its angle: a floor height of 4, a width of 0.5
    // and an angle of 0.5 reach about 1.76 outwards.
    const float A = d.GrndFloorHeight * d.AwningWidth * std::cos(d.AwningAngle);
    const float B = d.GrndFloorHeight * d.BalconyWidth;
    auto reach = [&](int nAwning, int nBalcony) {
        return ((d.Flags & nAwning) ? A : 0.0f) + ((d.Flags & nBalcony) ? B : 0.0f);
    };
    // Each side grows on its own, so the centre can leave the footprint's: with Xdim 10 and a
    // balcony 2 deep on +X, x runs from -5 to 7 and the centre sits at 1.
    const float minX = -d.Xdim / 2 - reach(BldgDesc::kAwningNegX, BldgDesc::kBalconyNegX);
    const float maxX = d.Xdim / 2 + reach(BldgDesc::kAwningPosX, BldgDesc::kBalconyPosX);
    const float minY = -d.Ydim / 2 - reach(BldgDesc::kAwningNegY, BldgDesc::kBalconyNegY);
    const float maxY = d.Ydim / 2 + reach(BldgDesc::kAwningPosY, BldgDesc::kBalconyPosY);
    // A dome adds to the height by the shorter side: 10 by 8 with factors 0.7 and 1 adds 5.6.
    const float H = d.Zdim + ((d.Flags & BldgDesc::kDome)
                                  ? std::min(d.Xdim, d.Ydim) * d.DomeDiameterFactor * d.DomeHeightFactor
                                  : 0.0f);
    const D3DXVECTOR3 centre((minX + maxX) / 2, (minY + maxY) / 2, H / 2);
    // The sphere's centre is stored in world space, so it has to be computed again after the
    // matrix changes; the box below stays in the building's frame.
    D3DXVec3TransformCoord(&m_vBoundCenter, &centre, GetWorldMatrix());
    const D3DXVECTOR3 extent(maxX - minX, maxY - minY, H);
    // Half the diagonal encloses the extents at any rotation: 12 by 4 by 3 gives a radius of 6.5.
    m_fBoundRadius = D3DXVec3Length(&extent) / 2;
    // The box takes in balconies but no awnings, so it can be tighter than the sphere.
    const auto balcony = [&](int nBit) { return (d.Flags & nBit) ? B : 0.0f; };
    m_vBoxMin = D3DXVECTOR3(-d.Xdim / 2 - balcony(BldgDesc::kBalconyNegX),
                            -d.Ydim / 2 - balcony(BldgDesc::kBalconyNegY), 0);
    m_vBoxMax = D3DXVECTOR3(d.Xdim / 2 + balcony(BldgDesc::kBalconyPosX), d.Ydim / 2 + balcony(BldgDesc::kBalconyPosY),
                            H);
}

bool CBuilding::GetBoundingVolume(BOUNDINGVOLUME* pVolume)
{
    pVolume->vCenter = m_vBoundCenter;
    pVolume->fRadius = m_fBoundRadius;
    pVolume->vBoxMin = m_vBoxMin;
    pVolume->vBoxMax = m_vBoxMax;
    return true;
}

float CBuilding::GetRoofHeight()
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    // Counts from the terrain under the footprint's centre and leaves out a dome, unlike the
    // height in UpdateBounds.
    return CTerrain::GetElevation(m._41, m._42) + m_Desc.Zdim;
}

void CBuilding::SetName(const char* pszName)
{
    // The old name goes before the new one is copied, so pszName must not point into it.
    delete[] m_pszName;
    m_pszName = pszName && *pszName ? StrDup(pszName) : nullptr;
}

int CBuilding::GetName(char* buf, int size)
{
    if (!m_pszName) {
        // The default name always answers 0; a short buffer gets what fits.
        if (size > 0) {
            std::strncpy(buf, "Building", size_t(size) - 1);
            buf[size - 1] = 0;
        }
        return 0;
    }
    const int nNeeded = int(std::strlen(m_pszName)) + 1;
    // A buffer too short is left untouched and the size needed is returned, terminator included:
    // "Mill" with a size of 4 answers 5. A full copy answers 0.
    if (nNeeded > size)
        return nNeeded;
    std::memcpy(buf, m_pszName, size_t(nNeeded));
    return 0;
}

int CBuilding::GetEditFlags()
{
    // Left-drag moves and right-drag turns, in the normal view only.
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    // Without a current camera neither drag is offered.
    return pCamera && pCamera->GetViewMode() == 0 ? 3 : 0;
}
