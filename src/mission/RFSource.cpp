/*
 * Keeps the RF sources in one linked list, in order of creation, and answers from it whether a
 * point is jammed. A source joins the list in its constructor and leaves it in its destructor, so
 * code that makes one with new need not keep the pointer. Moving a source or changing its radius
 * goes through Rebuild, which brings the sphere marker and the ground ribbon back in line; the
 * mouse edits then refresh the dialog if it shows this source.
 */
#include "mission/RFSource.h"

#include "mission/Mission.h"
#include "mission/RFSourceDialog.h"
#include "scene/math/MathUtil.h"
#include "scene/math/RayPick.h"
#include "scene/markers/Ellipsoid.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kPickTolerance = 1.8f;
// Right-dragging changes the radius by this much per unit raised.
constexpr float kRadiusPerDrag = 3.0f;
constexpr float kMinRadiusMeters = 100.0f;
constexpr float kMaxRadiusMeters = 2000.0f;

// Infinity becomes 0 too, not only negative values and NaN.
float SoundRadius(float fRadius) { return std::isfinite(fRadius) && fRadius > 0 ? fRadius : 0.0f; }

} // namespace

CRFSource* CRFSource::s_pHead = nullptr;
CRFSource* CRFSource::s_pTail = nullptr;
int CRFSource::s_nCount = 0;

CRFSource::CRFSource(float x, float y, float fRadius, int nModeFlags)
    : CGameObject(0xFFFFFFFF), m_fRadius(SoundRadius(fRadius)), m_nModeFlags(nModeFlags)
{
    ++s_nCount;
    // Appends at the tail; the first source of an empty list becomes the head as well.
    m_pPrev = s_pTail;
    (s_pTail ? s_pTail->m_pNext : s_pHead) = this;
    s_pTail = this;
    D3DXMatrixTranslation(GetWorldMatrix(), x, y, CTerrain::GetElevation(x, y));
    m_pSphere = new CEllipsoid(m_fRadius, CEllipsoid::kKindFootprint, nullptr);
    *m_pSphere->GetWorldMatrix() = *GetWorldMatrix();
    // Without a device yet, the buffers wait for a later RestoreDeviceObjects.
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
    // A dialog already open moves on to the new source.
    if (CRFSourceDialog::IsOpen())
        ShowPropertiesDialog();
}

CRFSource::~CRFSource()
{
    // The marker may have been deleted elsewhere, so it is checked before the pointer is used.
    if (CEllipsoid::IsLive(m_pSphere))
        delete m_pSphere;
    if (m_pFootprintVB)
        m_pFootprintVB->Release();
    // The dialog's controls act on this source through a static pointer, so it must close before
    // the source is gone.
    if (CRFSourceDialog::GetSource() == this)
        CRFSourceDialog::Close();
    // The mast buffers are shared, so they go with the last source.
    if (--s_nCount == 0)
        ReleaseMast();
    (m_pPrev ? m_pPrev->m_pNext : s_pHead) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pTail) = m_pPrev;
}

void CRFSource::DeleteAll()
{
    // The destructor moves s_pHead on to the next source, which is what ends the loop.
    while (s_pHead)
        delete s_pHead;
}

bool CRFSource::IsJammed(const D3DXMATRIX* m, int nBit)
{
    const D3DXVECTOR3 p(m->_41, m->_42, m->_43);
    for (const CRFSource* s = s_pHead; s; s = s->m_pNext) {
        if (!(s->m_nModeFlags & nBit))
            continue;
        const D3DXMATRIX* c = s->World();
        const D3DXVECTOR3 d = p - D3DXVECTOR3(c->_41, c->_42, c->_43);
        if (D3DXVec3Length(&d) <= s->m_fRadius)
            return true;
    }
    return false;
}

bool CRFSource::IsComJammed(const D3DXMATRIX* m) { return IsJammed(m, kComJammer); }

bool CRFSource::IsGpsJammed(const D3DXMATRIX* m) { return IsJammed(m, kGpsJammer); }

void CRFSource::Rebuild()
{
    *m_pSphere->GetWorldMatrix() = *GetWorldMatrix();
    // CreateFootprint keeps a buffer that exists, so the old one must go first or the ribbon would
    // keep its former shape. The shared mast is released and made again along with it.
    if (IDirect3DDevice9* pDevice = GetDevice()) {
        DeleteDeviceObjects();
        RestoreDeviceObjects(pDevice);
    }
}

void CRFSource::SetRadius(float fRadius)
{
    m_fRadius = SoundRadius(fRadius);
    m_pSphere->SetRadius(m_fRadius);
    Rebuild();
}

void CRFSource::RotateAndRaise(float, float fDz)
{
    if (fDz == 0)
        return;
    // Starting from 40, raising by 2 asks for 3 * 2 + 40 = 46 grid units. The limits are metres
    // converted to grid units; a radius loaded outside them is pulled inside by the first drag.
    SetRadius(std::clamp(kRadiusPerDrag * fDz + m_fRadius, CTerrain::MetersToGrid(kMinRadiusMeters),
                         CTerrain::MetersToGrid(kMaxRadiusMeters)));
    if (CRFSourceDialog::GetSource() == this)
        CRFSourceDialog::Refresh();
}

void CRFSource::MoveTo(float x, float y)
{
    D3DXMATRIX* m = GetWorldMatrix();
    m->_41 = x;
    m->_42 = y;
    m->_43 = CTerrain::GetElevation(x, y);
    Rebuild();
    if (CRFSourceDialog::GetSource() == this)
        CRFSourceDialog::Refresh();
}

int CRFSource::GetEditFlags()
{
    const CCamera* camera = CCamera::GetCurrentCamera();
    return !camera || camera->GetViewMode() == 0 ? 3 : 0;
}

float CRFSource::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    const D3DXMATRIX* m = GetWorldMatrix();
    return PickPointAlongRay(pRayFrame, pRayDir, D3DXVECTOR3(m->_41, m->_42, m->_43), kPickTolerance);
}

int CRFSource::GetName(char* buf, int size)
{
    // Indexed by the two jammer bits. Flags 0x9 give 0x9 & 0x3 = 1, "COM Jammer"; the spoofer and
    // footprint bits do not affect the name.
    static const char* const kNames[] = {"RF Source", "COM Jammer", "GPS Jammer", "COM Jammer\nGPS Jammer"};
    const char* name = kNames[m_nModeFlags & (kComJammer | kGpsJammer)];
    const int nNeeded = static_cast<int>(std::strlen(name)) + 1;
    // A buffer that is too small is left untouched and the size needed is returned, terminator
    // included: 11 for "COM Jammer". Success returns 0.
    if (size < nNeeded)
        return nNeeded;
    std::memcpy(buf, name, static_cast<size_t>(nNeeded));
    return 0;
}

void CRFSource::PlaceJammersAlongRoute(CMission* pMission, int nCount)
{
    if (!pMission || nCount <= 0)
        return;
    const float fSpacing = pMission->GetLength() / static_cast<float>(nCount);
    for (int i = 0; i < nCount; ++i) {
        // For a route of 100 and 4 jammers the spacing is 25. The first has its middle at 12.5 and
        // is shifted back by 5 to 10, so it stands between 2.5 and 7.5.
        const float fDistance = (static_cast<float>(i) + 0.5f) * fSpacing + RandomRange(-0.4f, -0.2f) * fSpacing;
        D3DXVECTOR3 p;
        if (pMission->GetPositionAtDistance(fDistance, &p) && CTerrain::GetElevation(p.x, p.y) > 0)
            new CRFSource(p.x, p.y, kDefaultRadius, kComJammer);
    }
}

void CRFSource::ShowPropertiesDialog() { CRFSourceDialog::Show(this); }

void* CRFSource::GetPropertiesDialog() { return CRFSourceDialog::GetDialog(); }

void CRFSource::CloseDialog() { CRFSourceDialog::Close(); }

void CRFSource::LoadFromXml(CXmlDocument* pDoc, XMLNODE element)
{
    // The height is not saved; the constructor takes it from the terrain.
    new CRFSource(pDoc->GetCheckedFloatAttribute(element, "XCoord", 0, kAnyCoordinate),
                  pDoc->GetCheckedFloatAttribute(element, "YCoord", 0, kAnyCoordinate),
                  pDoc->GetCheckedFloatAttribute(element, "Radius", 0, kAnyLength),
                  pDoc->GetIntAttribute(element, "ModeFlags", 0));
}

void CRFSource::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    XMLNODE element = pDoc->AddElement(parent, "RFSource", nullptr);
    pDoc->SetFloatAttribute(element, "XCoord", GetWorldMatrix()->_41);
    pDoc->SetFloatAttribute(element, "YCoord", GetWorldMatrix()->_42);
    pDoc->SetFloatAttribute(element, "Radius", m_fRadius);
    pDoc->SetIntAttribute(element, "ModeFlags", m_nModeFlags);
    pDoc->ReleaseNode(element);
}
