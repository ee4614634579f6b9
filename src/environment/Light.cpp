// The light's list, construction, editing, picking, the map icon and the
// scene element. Drawing and device objects are in LightDevice.cpp.
#include "environment/Light.h"

#include "environment/LightingManager.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <cfloat>
#include <cmath>

// The lights form one doubly linked list that owns them, and they share the two map icons.
CLight* CLight::s_pFirst = nullptr;
CLight* CLight::s_pLast = nullptr;
int CLight::s_nCount = 0;
bool CLight::s_bShowLights = false;
HICON CLight::s_hIcon = nullptr;
HICON CLight::s_hSelectedIcon = nullptr;

namespace {

// The middle of the icon cone lies this far along the axis; a ray passing
// within the same distance of it picks the light.
constexpr float kPickOffset = 1.5f;
// A light never goes lower above the ground than this.
constexpr float kLowestAboveGround = 0.5f;
// The map icon answers a click within this many pixels; it is 32 wide.
constexpr float kMapHitPixels = 16.0f;
// Half the icon's width, to centre it on the light's point.
constexpr int kMapIconHalf = 16;

} // namespace

// The new light enters the list by itself, so a caller need not keep the pointer; DeleteAll finds
// it there. The built angle and range start equal to the real ones, so FrameMove sees no change at
// first.
CLight::CLight(const D3DXMATRIX* pWorld, int nType, D3DCOLOR color, float fRange, float fConeAngle, DWORD dwFlags,
               int nFalloff)
    : CGameObject(color),
      m_dwFlags(dwFlags),
      m_nType(nType),
      m_fConeAngle(fConeAngle),
      m_fRange(fRange),
      m_fBuiltAngle(fConeAngle),
      m_fBuiltRange(fRange),
      m_Color(color),
      m_nFalloff(nFalloff),
      m_fCreationTime(GetTime())
{
    *GetWorldMatrix() = *pWorld;
    LinkAtTail();
    if (!s_hIcon || !s_hSelectedIcon)
        LoadIcons();
    m_pRangeMarker = new CEllipsoid(pWorld, D3DXVECTOR3(fRange, fRange, fRange), CEllipsoid::kKindLightRange, nullptr);
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CLight::~CLight()
{
    DetachLightFromLightingManager(this);
    // The count drops here and not in Unlink. The last light destroys the shared icons, and the
    // null handles make the next light load them again.
    if (--s_nCount == 0) {
        DestroyIcon(s_hIcon);
        DestroyIcon(s_hSelectedIcon);
        s_hIcon = s_hSelectedIcon = nullptr;
    }
    Unlink();
    // The marker may have gone already with every other object.
    CGameObject::DeleteIfAlive(m_pRangeMarker);
    ReleaseVolume();
}

void CLight::LinkAtTail()
{
    // The old tail must be read before s_pLast changes. In an empty list it is null and the light
    // becomes the head as well.
    m_pPrevLight = s_pLast;
    (s_pLast ? s_pLast->m_pNextLight : s_pFirst) = this;
    s_pLast = this;
    ++s_nCount;
}

// A missing neighbour means an end of the list, so the head or tail pointer is changed instead.
// Removing the sole light leaves both null.
void CLight::Unlink()
{
    (m_pPrevLight ? m_pPrevLight->m_pNextLight : s_pFirst) = m_pNextLight;
    (m_pNextLight ? m_pNextLight->m_pPrevLight : s_pLast) = m_pPrevLight;
    m_pPrevLight = m_pNextLight = nullptr;
}

void CLight::LoadIcons()
{
    if (!s_hIcon)
        s_hIcon = LoadIcon(nullptr, kMapIcon);
    if (!s_hSelectedIcon)
        s_hSelectedIcon = LoadIcon(nullptr, kMapIconSelected);
    if (!s_hIcon || !s_hSelectedIcon)
        MessageBox(nullptr, "Error loading icon for cLight", "CLight class constructor", MB_OK);
}

void CLight::DeleteAll()
{
    // Ends because each destructor unlinks its light and so moves s_pFirst on.
    while (s_pFirst)
        delete s_pFirst;
}

int CLight::GetEditFlags() { return s_bShowLights && (m_dwFlags & kFlagEditable) ? 3 : 0; }

// Returns the distance to the middle of the cone, or FLT_MAX for a miss. The direction must have
// length 1, since it is scaled by that distance.
float CLight::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    if (!s_bShowLights || !(m_dwFlags & kFlagPickable))
        return FLT_MAX;
    const D3DXMATRIX& w = *GetWorldMatrix();
    const D3DXVECTOR3 origin(pRayFrame->_41, pRayFrame->_42, pRayFrame->_43);
    const D3DXVECTOR3 middle = D3DXVECTOR3(w._41, w._42, w._43) + kPickOffset * D3DXVECTOR3(w._31, w._32, w._33);
    D3DXVECTOR3 offset = middle - origin;
    const float d = D3DXVec3Length(&offset);
    // Compares the middle with the point equally far along the ray. A middle 10 ahead and 1 aside
    // gives d = 10.05 and a gap of about 1, which is a hit.
    offset = middle - (origin + d * *pRayDir);
    return D3DXVec3Length(&offset) <= kPickOffset ? d : FLT_MAX;
}

void CLight::MoveTo(float x, float y)
{
    D3DXMATRIX& w = *GetWorldMatrix();
    // The height above ground has to be measured before x and y change. A light at 14 over ground
    // at 10 moves to 24 where the ground is 20.
    const float fAboveGround = w._43 - CTerrain::GetElevation(w._41, w._42);
    w._41 = x;
    w._42 = y;
    w._43 = CTerrain::GetElevation(x, y) + fAboveGround;
}

void CLight::RotateAndRaise(float fAngle, float fDz)
{
    D3DXMATRIX& w = *GetWorldMatrix();
    MatrixRotateWorldAxes(&w, 0, 0, fAngle);
    const float fLowest = CTerrain::GetElevation(w._41, w._42) + kLowestAboveGround;
    // Over ground at 10, lowering a light from 11 by 3 stops at 10.5.
    w._43 = std::max(w._43 + fDz, fLowest);
    RefreshLightingDirectionControl(this);
}

void CLight::FrameMove()
{
    // Comparing with the built values avoids rebuilding the volume on every frame; other kinds of
    // light skip this.
    if (m_nType == kKindSpot && (m_fConeAngle != m_fBuiltAngle || m_fRange != m_fBuiltRange))
        RebuildVolume();
    // The marker can be deleted separately from the light, so it is checked before use. Range and
    // placement are copied anew, so edits elsewhere need not update it.
    if (m_pRangeMarker && CGameObject::IsAlive(m_pRangeMarker)) {
        m_pRangeMarker->SetRadius(m_fRange);
        *m_pRangeMarker->GetWorldMatrix() = *GetWorldMatrix();
    }
}

bool CLight::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    if (!(m_dwFlags & kFlagMapHitTest))
        return false;
    // m_ptMap holds the position from the last DrawOnMap, so a light must have been drawn for this
    // to be meaningful. A click 15 pixels away hits, one 16 away misses.
    const float dx = float(pPixel->x - m_ptMap.x), dy = float(pPixel->y - m_ptMap.y);
    return std::sqrt(dx * dx + dy * dy) < kMapHitPixels;
}

void CLight::DrawOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    if (!(m_dwFlags & kFlagMapDrawn))
        return;
    // One scale, taken from the width, serves both axes: 800 pixels over 400 units give 2, so a
    // light 100 units from the view's edge lands at pixel 200.
    const float s = float(size[0]) / (view[2] - view[0]);
    m_ptMap.x = LONG((GetWorldMatrix()->_41 - view[0]) * s);
    m_ptMap.y = LONG((GetWorldMatrix()->_42 - view[1]) * s);
    ::DrawIcon(pPainter, int(m_ptMap.x) - kMapIconHalf, int(m_ptMap.y) - kMapIconHalf,
               GetSelected() == this ? s_hSelectedIcon : s_hIcon);
}

void CLight::DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    for (CLight* p = s_pFirst; p; p = p->m_pNextLight)
        p->DrawOnMap(pPainter, size, view);
}

void CLight::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    if (!(m_dwFlags & kFlagSaved))
        return;
    XMLNODE element = pDoc->AddElement(parent, "Light", nullptr);
    pDoc->SetMatrixAttribute(element, "Matrix", GetWorldMatrix());
    pDoc->SetIntAttribute(element, "Flags", int(m_dwFlags));
    pDoc->SetIntAttribute(element, "Type", m_nType);
    pDoc->SetFloatAttribute(element, "Angle", m_fConeAngle);
    pDoc->SetFloatAttribute(element, "Range", m_fRange);
    // The colour is stored as a signed number, so 0xFFFF0000 is written as -65536; LoadFromFile
    // casts it back to the same bits.
    pDoc->SetIntAttribute(element, "Color", int(m_Color));
    pDoc->SetIntAttribute(element, "Falloff", m_nFalloff);
    pDoc->ReleaseNode(element);
}

void CLight::LoadFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    const D3DXMATRIX world = pDoc->GetPlacementMatrixAttribute(element, "Matrix");
    // The names must match those in SaveToFile. Type, colour, range, angle, flags and falloff
    // default to 0, and the angle's permitted range is 0 to pi. The constructor's list keeps the
    // new light.
    new CLight(&world, pDoc->GetIntAttribute(element, "Type", 0), D3DCOLOR(pDoc->GetIntAttribute(element, "Color", 0)),
               pDoc->GetCheckedFloatAttribute(element, "Range", 0, kAnyLength),
               pDoc->GetCheckedFloatAttribute(element, "Angle", 0, {0.0f, kPi}),
               DWORD(pDoc->GetIntAttribute(element, "Flags", 0)), pDoc->GetIntAttribute(element, "Falloff", 0));
}
