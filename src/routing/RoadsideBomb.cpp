// A roadside bomb's list, threat factors, picking and scene element.
#include "routing/RoadsideBomb.h"

#include "routing/RoadsideBombDialog.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <cstring>

CRoadsideBomb* CRoadsideBomb::s_pFirst = nullptr;
CRoadsideBomb* CRoadsideBomb::s_pLast = nullptr;
int CRoadsideBomb::s_nCount = 0;
// One index buffer serves every dome, since the triangles are the same at any radius. It goes with
// the last bomb or in DeleteDeviceObjects, and the next RestoreDeviceObjects makes it again.
IDirect3DIndexBuffer9* CRoadsideBomb::s_pIB = nullptr;
bool CRoadsideBomb::s_bShowInHighRes = false;

namespace {

constexpr float kSurfaceHeight = 0.2f;
constexpr int kBombIconHalfSize = 16;

// NaN would pass straight through std::clamp, because its comparisons are all false. Infinity also
// becomes 0 here, not 1, so a broken number yields the smallest value of the factor.
float Clamp01(float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f; }

} // namespace

// Both factors are set before the body runs, which the opacity of the material and the radius of
// the dome depend on. The bomb joins the tail of the list, so a walk from s_pFirst follows
// creation order.
CRoadsideBomb::CRoadsideBomb(const D3DXVECTOR2* pCoords, float fSizeFactor, float fAgeFactor)
    : CGameObject(0), m_fSizeFactor(Clamp01(fSizeFactor)), m_fAgeFactor(Clamp01(fAgeFactor))
{
    m_pPrevBomb = s_pLast;
    if (s_pLast)
        s_pLast->m_pNextBomb = this;
    else
        s_pFirst = this;
    s_pLast = this;
    ++s_nCount;
    MoveTo(pCoords->x, pCoords->y);
    D3DMATERIAL9* pMaterial = GetMaterial();
    std::memset(pMaterial, 0, sizeof *pMaterial);
    const float fOpacity = GetOpacity();
    pMaterial->Diffuse = {1, 1, 1, fOpacity};
    pMaterial->Ambient = {1, 0, 0, fOpacity};
    pMaterial->Specular = {1, 1, 1, 1};
    pMaterial->Power = 50;
    // Without a device the bomb simply has no buffers, and its drawing methods return early on the
    // null pointers.
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

// The list holds raw pointers, so deleting a bomb is what takes it out.
CRoadsideBomb::~CRoadsideBomb()
{
    // The dialog keeps a pointer to its bomb and its sliders write through it, so it must go
    // before the bomb does.
    if (CRoadsideBombDialog::GetBomb() == this)
        CRoadsideBombDialog::Close();
    --s_nCount;
    ReleaseDome();
    ReleaseSchemaBuffer();
    // The count is already lowered, so only the last bomb gets here. Doing this earlier would take
    // the shared index buffer and texture from bombs that still draw with them.
    if (s_nCount == 0)
        DeleteDeviceObjects();
    if (m_pPrevBomb)
        m_pPrevBomb->m_pNextBomb = m_pNextBomb;
    else
        s_pFirst = m_pNextBomb;
    if (m_pNextBomb)
        m_pNextBomb->m_pPrevBomb = m_pPrevBomb;
    else
        s_pLast = m_pPrevBomb;
}

void CRoadsideBomb::DeleteAll()
{
    // Each delete moves s_pFirst on to the next bomb, so the loop ends with an empty list.
    while (s_pFirst)
        delete s_pFirst;
}

void CRoadsideBomb::ShowPropertiesDialog(HWND hParent) { CRoadsideBombDialog::Show(hParent, this); }

void CRoadsideBomb::SetSizeFactor(float fSize)
{
    // The radius is baked into the dome's vertices, so the old buffer has to go first:
    // RestoreDeviceObjects builds only what is missing.
    m_fSizeFactor = Clamp01(fSize);
    ReleaseDome();
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

void CRoadsideBomb::SetAgeFactor(float fAge)
{
    m_fAgeFactor = Clamp01(fAge);
    GetMaterial()->Diffuse.a = GetOpacity();
    GetMaterial()->Ambient.a = GetOpacity();
}

// The danger zone is the link's rectangle, lengthened by half the width at both ends; its edges
// are outside. For a link from (0, 0) to (100, 0) of width 10, a bomb at (104, 3) counts, as 104 <
// 105 and 3 < 5. The factor then runs from 2 * 2 = 4 for the smallest, oldest bomb to 10 * 10 =
// 100 for the largest, freshest one.
float CRoadsideBomb::GetThreatFactor(const D3DXVECTOR2* pP1, const D3DXVECTOR2* pP2, float fWidth)
{
    if (m_nFlags & kFlagIgnoreThreat)
        return 1;
    const D3DXVECTOR2 d = *pP2 - *pP1;
    const float fLength = D3DXVec2Length(&d);
    // A link of no length has no rectangle to hold a bomb.
    if (fLength <= 0)
        return 1;
    const D3DXVECTOR2 u = d / fLength, n(-u.y, u.x);
    const D3DXVECTOR2 v(GetWorldMatrix()->_41 - pP1->x, GetWorldMatrix()->_42 - pP1->y);
    const float fAlong = D3DXVec2Dot(&v, &u), fAcross = D3DXVec2Dot(&v, &n);
    const float h = fWidth / 2;
    if (-h < fAlong && fAlong < fLength + h && -h < fAcross && fAcross < h)
        return (m_fSizeFactor * 8 + 2) * ((1 - m_fAgeFactor) * 8 + 2);
    return 1;
}

float CRoadsideBomb::GetSegmentThreatFactor(const D3DXVECTOR2* pP1, const D3DXVECTOR2* pP2, float fWidth)
{
    float fFactor = 1;
    // Factors multiply, so two bombs of 4 and 100 beside one link make it 400.
    for (CRoadsideBomb* p = s_pFirst; p; p = p->m_pNextBomb)
        fFactor *= p->GetThreatFactor(pP1, pP2, fWidth);
    return fFactor;
}

CRoadsideBomb* CRoadsideBomb::FindAtPoint(const D3DXVECTOR2* pPoint)
{
    for (CRoadsideBomb* p = s_pFirst; p; p = p->m_pNextBomb) {
        const D3DXVECTOR2 offset(p->GetWorldMatrix()->_41 - pPoint->x, p->GetWorldMatrix()->_42 - pPoint->y);
        if (p->GetRadius() > D3DXVec2Length(&offset))
            return p;
    }
    return nullptr;
}

void CRoadsideBomb::MoveTo(float x, float y)
{
    // This replaces the whole matrix, so no rotation or scale survives. The translation row is the
    // bomb's only record of its position, and the ground height is sampled only here.
    D3DXMatrixTranslation(GetWorldMatrix(), x, y, CTerrain::GetElevation(x, y) + kSurfaceHeight);
}

bool CRoadsideBomb::IsShown()
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    return s_bShowInHighRes || (pCamera && pCamera->GetViewMode() == CCamera::kViewModeLowResolution);
}

float CRoadsideBomb::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    if (!IsShown())
        return FLT_MAX;
    const D3DXVECTOR3 eye(pRayFrame->_41, pRayFrame->_42, pRayFrame->_43);
    const D3DXVECTOR3 toBomb = GetCenter() - eye;
    const float a = D3DXVec3Length(&toBomb);
    // The ray is tested at the point as far from the eye as the bomb's center, which needs pRayDir
    // to have unit length. A hit returns the distance to the center, not to the surface.
    const D3DXVECTOR3 q = eye + *pRayDir * a;
    const D3DXVECTOR3 miss = GetCenter() - q;
    return GetRadius() >= D3DXVec3Length(&miss) ? a : FLT_MAX;
}

int CRoadsideBomb::GetName(char* buf, int size)
{
    if (size > 0) {
        // strncpy writes no terminator when the text fills the space, hence the explicit one. A
        // size of 5 gives "Road".
        std::strncpy(buf, "Roadside bomb", size_t(size) - 1);
        buf[size - 1] = '\0';
    }
    return 0;
}

bool CRoadsideBomb::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    // m_ptMap is the pixel position from the last DrawAllOnMap, so the answer matches the map as
    // last drawn.
    const float dx = float(pPixel->x - m_ptMap.x), dy = float(pPixel->y - m_ptMap.y);
    return std::sqrt(dx * dx + dy * dy) < float(kBombIconHalfSize);
}

void CRoadsideBomb::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    XMLNODE element = pDoc->AddElement(parent, "RoadsideBomb", nullptr);
    const D3DXVECTOR2 coords(GetWorldMatrix()->_41, GetWorldMatrix()->_42);
    pDoc->SetVector2Attribute(element, "Coords", &coords);
    pDoc->SetIntAttribute(element, "Flags", m_nFlags);
    pDoc->SetFloatAttribute(element, "SizeFactor", m_fSizeFactor);
    pDoc->SetFloatAttribute(element, "AgeFactor", m_fAgeFactor);
    pDoc->ReleaseNode(element);
}

void CRoadsideBomb::LoadFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    // A position beyond any terrain is damage: the route search would
    // weigh, and the map would draw, a bomb no street can reach.
    const D3DXVECTOR2 coords = pDoc->GetCheckedVector2Attribute(element, "Coords", kAnyCoordinate);
    // Fractions of the largest and the oldest bomb, as the dialog's sliders
    // give them.
    constexpr FileNumberRange kFactor{0.0f, 1.0f};
    const float fSize = pDoc->GetCheckedFloatAttribute(element, "SizeFactor", 0, kFactor);
    const float fAge = pDoc->GetCheckedFloatAttribute(element, "AgeFactor", 0, kFactor);
    // The constructor links the bomb into the list, which keeps it reachable after this pointer is
    // gone. The height is not in the file; MoveTo finds it again from the terrain.
    auto* pBomb = new CRoadsideBomb(&coords, fSize, fAge);
    pBomb->SetFlags(pDoc->GetIntAttribute(element, "Flags", 0));
}
