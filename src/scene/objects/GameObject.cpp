// CGameObject itself: construction and destruction, the global and moving
// lists, the hierarchy, identifiers, selection and the base operations.
#include "scene/objects/GameObject.h"

#include "app/log/Log.h"
#include "app/script/Scenario.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "scene/objects/DeletionWatch.h"
#include "view/Camera.h"

#include <cfloat>
#include <cstdio>
#include <cstring>

// Kept in step with the global list by LinkAtTail and Unlink.
int CGameObject::s_nObjectCount = 0;
CGameObject* CGameObject::s_pHead = nullptr;
CGameObject* CGameObject::s_pTail = nullptr;
// A second list through the same objects, with its own link pointers; kOnMovingList marks
// membership.
CGameObject* CGameObject::s_pMovingHead = nullptr;
CGameObject* CGameObject::s_pMovingTail = nullptr;
CGameObject* CGameObject::s_pSelected = nullptr;
// The destructor moves this on when it points at the dying object, so a walk resuming from it does
// not land on freed memory.
CGameObject* CGameObject::s_pFrameMoveNext = nullptr;

CGameObject::CGameObject(D3DCOLOR color)
    : m_vReferencePoint(0, 0, 0), m_vVelocity(0, 0, 0), m_vAngularVelocity(0, 0, 0)
{
    D3DXMatrixIdentity(&m_matWorld);
    D3DXMatrixIdentity(&m_matScale);
    // The base version on purpose: a subclass's SetColor is not ready yet.
    CGameObject::SetColor(color);
    // From here on IsAlive and FindByUUID can find the object, although a subclass constructor's
    // body has not run yet.
    LinkAtTail();
}

CGameObject::~CGameObject()
{
    // Must precede Unlink, which clears m_pNext.
    if (s_pFrameMoveNext == this)
        s_pFrameMoveNext = m_pNext;
    Unlink();
    // This sends the main window the address of an object already off the global list, so IsAlive
    // answers 0 for it while the message is handled.
    if (s_pSelected == this)
        SetSelected(nullptr);
    RemoveFromMovingList();
    Detach();
    DetachChildren();
    // Scripted events may still name the object, and windows may hold it.
    CScenario::ForgetObject(this);
    CDeletionWatch::Announce(this);
}

void CGameObject::LinkAtTail()
{
    ++s_nObjectCount;
    m_pPrev = s_pTail;
    m_pNext = nullptr;
    if (s_pTail)
        s_pTail->m_pNext = this;
    else
        s_pHead = this;
    s_pTail = this;
}

// Each conditional picks the field to patch: the neighbour's link, or the list's head or tail when
// there is no neighbour. A sole object thus leaves both ends null.
void CGameObject::Unlink()
{
    (m_pPrev ? m_pPrev->m_pNext : s_pHead) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pTail) = m_pPrev;
    m_pPrev = m_pNext = nullptr;
    --s_nObjectCount;
}

void CGameObject::DetachChildren()
{
    // A child may delete itself (and so leave the list) in OnParentDeleted.
    while (CGameObject* pChild = m_pFirstChild) {
        // Detaching first moves m_pFirstChild on, so the loop ends even if the child survives. The
        // child must not be touched after OnParentDeleted.
        pChild->Detach();
        pChild->OnParentDeleted(this);
    }
}

void CGameObject::AddToMovingList()
{
    if (m_dwCollisionFlags & kOnMovingList)
        return;
    // Assigns the whole word, so joining the list also clears any other collision flags; leaving
    // it clears them all again.
    m_dwCollisionFlags = kOnMovingList;
    m_pPrevMoving = s_pMovingTail;
    m_pNextMoving = nullptr;
    if (s_pMovingTail)
        s_pMovingTail->m_pNextMoving = this;
    else
        s_pMovingHead = this;
    s_pMovingTail = this;
}

void CGameObject::RemoveFromMovingList()
{
    if (!(m_dwCollisionFlags & kOnMovingList))
        return;
    m_dwCollisionFlags = 0;
    (m_pPrevMoving ? m_pPrevMoving->m_pNextMoving : s_pMovingHead) = m_pNextMoving;
    (m_pNextMoving ? m_pNextMoving->m_pPrevMoving : s_pMovingTail) = m_pPrevMoving;
    m_pPrevMoving = m_pNextMoving = nullptr;
}

// Appends this object as the parent's last child. A refused attach is logged and leaves the
// hierarchy as it was; pParent must not be null.
void CGameObject::Attach(CGameObject* pParent)
{
    char text[128];
    if (m_pParent) {
        std::snprintf(text, sizeof(text), "ERROR: Attempt to attach %d to %d.  Object already has a parent.",
                      GetType(), pParent->GetType());
        LogPrint(text, false);
        return;
    }
    // The walk starts at pParent itself, so attaching an object to itself is refused too. If C
    // hangs under B and B under A, attaching A to C visits C, B, then A and stops.
    for (CGameObject* p = pParent; p; p = p->m_pParent) {
        if (p == this) {
            std::snprintf(text, sizeof(text), "ERROR: Attempt to attach %d to %d will result in hierarchy loop.",
                          GetType(), pParent->GetType());
            LogPrint(text, false);
            return;
        }
    }
    m_pParent = pParent;
    m_pPrevSibling = pParent->m_pLastChild;
    m_pNextSibling = nullptr;
    (m_pPrevSibling ? m_pPrevSibling->m_pNextSibling : pParent->m_pFirstChild) = this;
    pParent->m_pLastChild = this;
}

// Does nothing without a parent, so the destructor can call it unconditionally.
void CGameObject::Detach()
{
    if (!m_pParent)
        return;
    (m_pPrevSibling ? m_pPrevSibling->m_pNextSibling : m_pParent->m_pFirstChild) = m_pNextSibling;
    (m_pNextSibling ? m_pNextSibling->m_pPrevSibling : m_pParent->m_pLastChild) = m_pPrevSibling;
    m_pParent = m_pPrevSibling = m_pNextSibling = nullptr;
}

// Looks at direct children only, in order of attachment; -1 accepts any type.
CGameObject* CGameObject::GetFirstChild(int nType)
{
    for (CGameObject* p = m_pFirstChild; p; p = p->m_pNextSibling) {
        if (nType == -1 || p->GetType() == nType)
            return p;
    }
    return nullptr;
}

CGameObject* CGameObject::GetLastChild(int nType)
{
    for (CGameObject* p = m_pLastChild; p; p = p->m_pPrevSibling) {
        if (nType == -1 || p->GetType() == nType)
            return p;
    }
    return nullptr;
}

int CGameObject::IsAlive(const CGameObject* pObject)
{
    // Only compares addresses, so a pointer to a deleted object is safe.
    for (CGameObject* p = s_pHead; p; p = p->m_pNext) {
        if (p == pObject)
            return 1;
    }
    return 0;
}

void CGameObject::DeleteIfAlive(CGameObject* pObject)
{
    // IsAlive runs before anything dereferences the pointer, so an object already deleted is
    // skipped.
    if (pObject && IsAlive(pObject))
        delete pObject;
}

// The identifier is made on first demand; with bCreate false the result may point to a nil one.
// The pointer leads into the object and ends with it.
const UUID* CGameObject::GetUUID(bool bCreate)
{
    if (bCreate && platform::IsNilUuid(m_Uuid))
        UuidCreate(&m_Uuid);
    return &m_Uuid;
}

CGameObject* CGameObject::FindByUUID(const UUID* pUuid)
{
    for (CGameObject* p = s_pHead; p; p = p->m_pNext) {
        // A nil identifier would match the first object that still has none.
        if (p->m_Uuid == *pUuid)
            return p;
    }
    return nullptr;
}

void CGameObject::SetSelected(CGameObject* pObject)
{
    CGameObject* pPrevious = s_pSelected;
    // Changed before the message goes out, so a handler asking for the selection sees the new one.
    // SendMessage returns only once the window has handled it.
    s_pSelected = pObject;
    if (s_hMainWindow) {
        SendMessage(s_hMainWindow, WM_APP_SELECTION_CHANGED, reinterpret_cast<WPARAM>(pPrevious),
                    reinterpret_cast<LPARAM>(pObject));
    }
}

float CGameObject::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    // FLT_MAX is a miss, as in MeshRayDistance, so a nearest-hit comparison passes over it.
    return FLT_MAX;
}

D3DXVECTOR3* CGameObject::GetPosition(D3DXVECTOR3* pOut)
{
    *pOut = D3DXVECTOR3(m_matWorld._41, m_matWorld._42, m_matWorld._43);
    return pOut;
}

float CGameObject::GetChaseCameraMatrix(D3DXMATRIX* pOut)
{
    // The base leaves pOut unwritten.
    return FLT_MAX;
}

// Returns 1 when the buffer cannot hold even the terminator, otherwise 0 with an empty name.
int CGameObject::GetName(char* buf, int size)
{
    if (size < 1)
        return 1;
    buf[0] = '\0';
    return 0;
}

// Unpacks alpha, red, green and blue from the high byte down: 0x80FF0000 gives red 1 and alpha
// 128/255, about 0.5. Specular, emissive and power end as zero.
void CGameObject::SetColor(D3DCOLOR color)
{
    std::memset(&m_Material, 0, sizeof(m_Material));
    const float r = ((color >> 16) & 0xFF) / 255.0f;
    const float g = ((color >> 8) & 0xFF) / 255.0f;
    const float b = (color & 0xFF) / 255.0f;
    const float a = ((color >> 24) & 0xFF) / 255.0f;
    m_Material.Diffuse = {r, g, b, a};
    m_Material.Ambient = {r, g, b, a};
}

float CGameObject::GetDistanceToCamera()
{
    return GetDistanceToCamera(D3DXVECTOR3(m_matWorld._41, m_matWorld._42, m_matWorld._43));
}

float CGameObject::GetDistanceToCamera(const D3DXVECTOR3& point)
{
    CCamera* pCamera = CCamera::GetCurrentCamera();
    // Without a camera everything counts as being at distance 0.
    if (!pCamera)
        return 0;
    const D3DXMATRIX* pEye = pCamera->GetWorldMatrix();
    D3DXVECTOR3 offset(point.x - pEye->_41, point.y - pEye->_42, point.z - pEye->_43);
    return D3DXVec3Length(&offset);
}

bool CGameObject::IsSphereInView(const D3DXVECTOR3* pCenter, float fRadius)
{
    return CCamera::IsSphereInView(this, pCenter, fRadius);
}
