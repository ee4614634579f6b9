// A street's construction, its list and the intersections of all streets.
#include "routing/Street.h"

#include "mission/PhotoOp.h"
#include "routing/StreetPropertiesDialog.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Construction appends a street to one shared doubly linked list, derives its length and middle,
// then makes every street recompute its crossings, since a new street changes the others' lists
// too. Destruction unlinks first and recomputes afterwards, so no remaining street keeps a
// crossing with the dead one. Crossings are thus refreshed at once, while pieces and strip change
// only through Rebuild or RestoreDeviceObjects, and the two can disagree in between.
CStreet* CStreet::s_pFirst = nullptr;
CStreet* CStreet::s_pLast = nullptr;
int CStreet::s_nCount = 0;
float CStreet::s_fLastWidth = 2.0f;
D3DCOLOR CStreet::s_NewStreetColor = 0xFFFFFFFF;
IDirect3DTexture9* CStreet::s_pTexture = nullptr;

namespace {

char* CopyName(const char* pszName)
{
    if (!pszName)
        return nullptr;
    char* pszCopy = new char[std::strlen(pszName) + 1];
    std::strcpy(pszCopy, pszName);
    return pszCopy;
}

} // namespace

CStreet::CStreet(const D3DXVECTOR2* pStart, const D3DXVECTOR2* pEnd, float fWidth, const char* pszName,
                 int nTexture)
    : CGameObject(s_NewStreetColor), m_vStart(*pStart), m_vEnd(*pEnd),
      m_nTexture(std::clamp(nTexture, 0, kTextureRows - 1))
{
    LinkIntoList();
    const D3DXVECTOR2 span = m_vEnd - m_vStart;
    // The length has to be known before the middle is taken and the crossings are computed,
    // because a street of length 0 gets no crossings.
    m_fLength = D3DXVec2Length(&span);
    if (fWidth <= 0)
        fWidth = s_fLastWidth;
    else
        s_fLastWidth = fWidth;
    m_fWidth = fWidth;
    m_pszName = CopyName(pszName);
    // Until the first pick the street stands at its middle.
    const D3DXVECTOR2 middle = PointAt(m_fLength / 2);
    m_vPickedPoint = D3DXVECTOR3(middle.x, middle.y, CTerrain::GetElevation(middle.x, middle.y) + kSurfaceHeight);
    m_vGrabPoint = middle;
    m_vStartAtGrab = m_vStart;
    m_vEndAtGrab = m_vEnd;
    ComputeCorners();
    ComputeAllIntersections();
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CStreet::~CStreet()
{
    CStreetPropertiesDialog::OnStreetDestroyed(this);
    UnlinkFromList();
    // All streets share the texture, so the last one to go releases it; the count is already
    // lowered by the unlinking above.
    if (s_nCount == 0)
        ReleaseSharedTexture();
    if (m_pVB)
        m_pVB->Release();
    m_pVB = nullptr;
    DestroyPieces();
    delete[] m_pszName;
    // The others forget this street; their strips wait for their next build.
    ComputeAllIntersections();
}

void CStreet::LinkIntoList()
{
    // Numbering continues from the tail and not from the count, so numbers keep rising along the
    // list after deletions: with 0, 1, 2 and 1 deleted, the next street gets 3.
    m_nSequence = s_pLast ? s_pLast->m_nSequence + 1 : 0;
    m_pPrevStreet = s_pLast;
    if (s_pLast)
        s_pLast->m_pNextStreet = this;
    else
        s_pFirst = this;
    s_pLast = this;
    ++s_nCount;
}

void CStreet::UnlinkFromList()
{
    if (m_pPrevStreet)
        m_pPrevStreet->m_pNextStreet = m_pNextStreet;
    else
        s_pFirst = m_pNextStreet;
    if (m_pNextStreet)
        m_pNextStreet->m_pPrevStreet = m_pPrevStreet;
    else
        s_pLast = m_pPrevStreet;
    m_pPrevStreet = m_pNextStreet = nullptr;
    --s_nCount;
}

void CStreet::DeleteAll()
{
    // Each destructor moves s_pFirst on to the next street, which is what ends the loop.
    while (s_pFirst)
        delete s_pFirst;
}

void CStreet::SetWidth(float fWidth)
{
    m_fWidth = fWidth;
    s_fLastWidth = fWidth;
    ComputeCorners();
}

void CStreet::SetTextureIndex(int nTexture) { m_nTexture = std::clamp(nTexture, 0, kTextureRows - 1); }

void CStreet::SetStreetName(const char* pszName)
{
    delete[] m_pszName;
    m_pszName = pszName && *pszName ? CopyName(pszName) : nullptr;
}

void CStreet::ComputeAllIntersections()
{
    for (CStreet* p = s_pFirst; p; p = p->m_pNextStreet)
        p->ComputeIntersections();
}

void CStreet::ComputeIntersections()
{
    m_Intersections.clear();
    // Without a length there is no heading to build a frame on. Such a street is not listed by
    // others either, as its two equal ends fail both tests below.
    if (m_fLength == 0)
        return;
    float c, s;
    GetHeading(&c, &s);
    const float L = m_fLength;
    for (CStreet* pOther = s_pFirst; pOther; pOther = pOther->m_pNextStreet) {
        if (pOther == this)
            continue;
        // The other street's ends in this street's frame.
        const D3DXVECTOR2 a = pOther->m_vStart - m_vStart, b = pOther->m_vEnd - m_vStart;
        // After the rotation x runs along this street and y tells the side of its axis.
        const float x1 = a.x * c + a.y * s, y1 = a.y * c - a.x * s;
        const float x2 = b.x * c + b.y * s, y2 = b.y * c - b.x * s;
        // Both ends strictly on one side cannot cross. A product of 0 passes, so a street that
        // merely ends on this axis counts as crossing.
        if (y1 * y2 > 0)
            continue;
        // Each end's x is weighted by the other end's distance from the axis: ends (2, 1) and (6,
        // -3) give 2 * 3/4 + 6 * 1/4 = 3. Equal values can only both be 0 here, so the division is
        // never by 0. In the collinear case with L = 10, a street from -4 to 3 is listed at 0 and
        // one from 8 to 15 at 10.
        if (y1 != y2) {
            const float sum = std::fabs(y1) + std::fabs(y2);
            const float d = x1 * std::fabs(y2) / sum + x2 * std::fabs(y1) / sum;
            if (d >= 0 && d <= L)
                m_Intersections.push_back({d, pOther});
        } else if (pOther->m_fLength > 0) {
            // Both ends on this street's line: a collinear street touches
            // at whichever end of this one it covers.
            if (x1 * x2 <= 0)
                m_Intersections.push_back({0, pOther});
            else if ((x1 - L) * (x2 - L) <= 0)
                m_Intersections.push_back({L, pOther});
        }
    }
    // Stable, so equal distances keep the list order on every run.
    std::stable_sort(m_Intersections.begin(), m_Intersections.end(),
                     [](const INTERSECTION& a, const INTERSECTION& b) { return a.fDistance < b.fDistance; });
}

void CStreet::Rebuild()
{
    // The marks go first, because a recut that compares equal keeps the old pieces and would keep
    // their photo-ops with them.
    ClearPieceMarks();
    if (m_pVB)
        m_pVB->Release();
    m_pVB = nullptr;
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

void CStreet::RebuildAll()
{
    for (CStreet* p = s_pFirst; p; p = p->m_pNextStreet)
        p->Rebuild();
}

void CStreet::DestroyPieces()
{
    // A photo-op deleted with the whole scene may be gone already.
    for (SUBMESH& piece : m_SubMeshes)
        DeleteIfAlive(piece.pPhotoOp);
    m_SubMeshes.clear();
}

void CStreet::ClearPieceMarks()
{
    for (SUBMESH& piece : m_SubMeshes) {
        DeleteIfAlive(piece.pPhotoOp);
        piece.pPhotoOp = nullptr;
        // The hidden and crossing bits describe the cut itself, so they stay.
        piece.dwFlags &= ~(SUBMESH_PHOTOOP | SUBMESH_MARKED);
    }
}

int CStreet::GetEditFlags()
{
    // A street is dragged only in the normal view.
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    // Having no camera counts as the normal view.
    return (pCamera ? pCamera->GetViewMode() : 0) == 0 ? 1 : 0;
}

D3DXVECTOR3* CStreet::GetPosition(D3DXVECTOR3* pOut)
{
    *pOut = m_vPickedPoint;
    return pOut;
}

int CStreet::GetName(char* buf, int size)
{
    if (!m_pszName) {
        if (size > 0) {
            std::strncpy(buf, "Street", size_t(size) - 1);
            buf[size - 1] = '\0';
        }
        return 0;
    }
    const int nNeeded = int(std::strlen(m_pszName)) + 1;
    if (nNeeded >= size)
        return nNeeded;
    std::strcpy(buf, m_pszName);
    return 0;
}
