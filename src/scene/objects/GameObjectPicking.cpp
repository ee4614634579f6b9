// Picking with a ray and the 2-D map queries over every scene object.
#include "scene/objects/GameObject.h"

#include "app/services/EditOptions.h"
#include "view/Camera.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cfloat>

namespace {

// A particle system is picked where the ray passes near its centre, through
// its cloud. A centre that a body hides from the eye (the particle editor's
// preview, left on the pivot inside the vehicle a camera follows; a
// vehicle's exhaust) is not what the user points at: the body is.
bool CentreHidden(CGameObject* pSystem, const D3DXMATRIX* pRayFrame)
{
    D3DXVECTOR3 centre;
    return CGameObject::IsPointHidden(D3DXVECTOR3(pRayFrame->_41, pRayFrame->_42, pRayFrame->_43),
                                      *pSystem->GetPosition(&centre), OBJTYPE_PARTICLESYSTEM);
}

} // namespace

float CGameObject::NearestPickOnLine(const D3DXVECTOR3& from, const D3DXVECTOR3& to,
                                     const std::function<bool(CGameObject*)>& takes)
{
    D3DXVECTOR3 along = to - from;
    const float length = D3DXVec3Length(&along);
    if (length <= 0)
        return FLT_MAX;
    along /= length;
    D3DXMATRIX ray;
    D3DXMatrixTranslation(&ray, from.x, from.y, from.z);
    float nearest = FLT_MAX;
    for (CGameObject* p = s_pHead; p; p = p->m_pNext) {
        if (!takes(p))
            continue;
        const float t = p->Pick(&ray, &along);
        if (t <= length)
            nearest = std::min(nearest, t);
    }
    return nearest;
}

bool CGameObject::IsPointHidden(const D3DXVECTOR3& eye, const D3DXVECTOR3& point, OBJECTTYPE passes,
                                OBJECTTYPE alsoPasses)
{
    const D3DXVECTOR3 toPoint = point - eye;
    const float nearest = NearestPickOnLine(eye, point, [passes, alsoPasses](CGameObject* p) {
        const OBJECTTYPE type = p->GetType();
        return type != passes && type != alsoPasses && CCamera::ShouldDrawObject(p, true);
    });
    return nearest < D3DXVec3Length(&toPoint);
}

CGameObject* CGameObject::PickObject(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir, bool bAny, float fReach)
{
    float fBest = FLT_MAX;
    CGameObject* pResult = nullptr;
    for (CGameObject* p = s_pHead; p; p = p->m_pNext) {
        // The viewer sits inside the object: it would cover the whole view.
        if (!CCamera::ShouldDrawObject(p, true))
            continue;
        const float d = p->Pick(pRayFrame, pRayDir);
        if (d >= fReach)
            continue;
        // A held map sits in front of the viewer: it wins wherever it is hit.
        if (d < FLT_MAX && p->GetType() == OBJTYPE_HELDMAP && !bAny)
            return p;
        if (d < fBest && (bAny || IsObjectTypeEditable(p)) &&
            !(p->GetType() == OBJTYPE_PARTICLESYSTEM && CentreHidden(p, pRayFrame))) {
            fBest = d;
            pResult = p;
        }
    }
    return pResult;
}

CGameObject* CGameObject::SelectAtMapPoint(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint)
{
    CGameObject* pFound = nullptr;
    for (CGameObject* p = s_pHead; p && !pFound; p = p->m_pNext) {
        if (p->HitTest(pPixel, pWorldPoint) && IsObjectTypeEditable(p))
            pFound = p;
    }
    SetSelected(pFound);
    return pFound;
}

int CGameObject::GetNameAtMapPoint(int x, int y, char* buf, int size)
{
    const POINT pixel = {x, y};
    for (CGameObject* p = s_pHead; p; p = p->m_pNext) {
        if (p->HitTest(&pixel, nullptr))
            return p->GetName(buf, size);
    }
    if (size > 0)
        buf[0] = '\0';
    return 0;
}

CGameObject* CGameObject::FindContaining(const D3DXVECTOR2* pPoint)
{
    for (CGameObject* p = s_pHead; p; p = p->m_pNext) {
        if (p->ContainsPoint(pPoint))
            return p;
    }
    return nullptr;
}

bool CGameObject::GetSceneExtent(float* pMinX, float* pMaxX, float* pMinY, float* pMaxY)
{
    float minX = FLT_MAX, maxX = -FLT_MAX, minY = FLT_MAX, maxY = -FLT_MAX;
    for (CGameObject* p = s_pHead; p; p = p->m_pNext)
        p->GetMapExtent(&minX, &maxX, &minY, &maxY);
    if (minX == FLT_MAX)
        return false;
    *pMinX = minX;
    *pMaxX = maxX;
    *pMinY = minY;
    *pMaxY = maxY;
    return true;
}

void CGameObject::DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    pPainter->fillRect(0, 0, size[0], size[1], QColor(0x29, 0x29, 0x45));
    for (CGameObject* p = s_pHead; p; p = p->m_pNext)
        p->DrawOnMap(pPainter, size, view);
}
