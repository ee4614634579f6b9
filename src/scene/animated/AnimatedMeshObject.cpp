// The list of animated figures, their construction, device data and lookups.
#include "scene/animated/AnimatedMeshObject.h"

#include "platform/win/MessageBox.h"
#include "scene/animateddialogs/AnimatedMeshPropertiesDialog.h"

#include <cstring>

CAnimatedMeshObject* CAnimatedMeshObject::s_pHead = nullptr;
CAnimatedMeshObject* CAnimatedMeshObject::s_pTail = nullptr;
int CAnimatedMeshObject::s_nCount = 0;
HICON CAnimatedMeshObject::s_hIcon = nullptr;
HICON CAnimatedMeshObject::s_hSelectedIcon = nullptr;
bool CAnimatedMeshObject::s_bShowBoundingBox = false;

CAnimatedMeshObject::CAnimatedMeshObject(const D3DXVECTOR3* pPosition, CAnimatedMeshProperties* pProperties)
    : CGameObject(D3DCOLOR_ARGB(255, 255, 255, 255))
{
    // Appending at the tail keeps the list in order of creation.
    m_pPrevAnimated = s_pTail;
    (s_pTail ? s_pTail->m_pNextAnimated : s_pHead) = this;
    s_pTail = this;
    ++s_nCount;
    // The first object loads the two icons that all objects share.
    if (s_nCount == 1) {
        // Such an object never touches its mesh or controller: it has none.
        if (!GetMainWindow()) {
            MessageBox(nullptr, "Attempt to create CAnimatedMeshObject without main window.",
                "CAnimatedMeshObject class constructor", MB_OK);
            return;
        }
        s_hIcon = LoadIcon(nullptr, kIconNormal);
        s_hSelectedIcon = LoadIcon(nullptr, kIconSelected);
    }
    // Without a record the object stays in the list but has no mesh, and pPosition is not used.
    if (!pProperties)
        return;
    m_pMesh = CAnimatedMesh::Acquire(pProperties);
    D3DXMATRIX* pWorld = GetWorldMatrix();
    // Only the translation row is written; the orientation stays as the base class set it.
    pWorld->_41 = pPosition->x;
    pWorld->_42 = pPosition->y;
    pWorld->_43 = pPosition->z;
    // With a device present the data is loaded at once. This runs the base version only, because a
    // subclass's override cannot take part while its base is still being constructed.
    if (GetDevice())
        CAnimatedMeshObject::RestoreDeviceObjects(GetDevice());
}

CAnimatedMeshObject::~CAnimatedMeshObject()
{
    // Closes the properties dialog while the object is still linked and still has its mesh and
    // controller.
    CAnimatedMeshPropertiesDialog::CloseFor(this);
    (m_pPrevAnimated ? m_pPrevAnimated->m_pNextAnimated : s_pHead) = m_pNextAnimated;
    (m_pNextAnimated ? m_pNextAnimated->m_pPrevAnimated : s_pTail) = m_pPrevAnimated;
    if (--s_nCount == 0) {
        DestroyIcon(s_hIcon);
        DestroyIcon(s_hSelectedIcon);
        s_hIcon = s_hSelectedIcon = nullptr;
    }
    if (m_pAnimationController)
        m_pAnimationController->Release();
    if (m_pMesh)
        m_pMesh->Release();
}

// Each destructor moves s_pHead on to the next object, which is what ends the loop.
void CAnimatedMeshObject::DeleteAll()
{
    while (s_pHead)
        delete s_pHead;
}

// An existing controller means the data is already there, so repeated calls cost nothing. After a
// failed load it is still null and the next call tries again.
HRESULT CAnimatedMeshObject::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (m_pAnimationController || !m_pMesh)
        return 0;
    // The mesh goes first, because its load provides the master controller that is cloned next.
    HRESULT hr = m_pMesh->RestoreDeviceObjects(pDevice);
    if (hr != 0)
        return hr;
    if ((hr = m_pMesh->CloneAnimationController(&m_pAnimationController)) != 0)
        return hr;
    // Starts the clone with no track playing, whatever the master had enabled; a subclass turns on
    // what it needs.
    for (UINT t = 0; t < m_pAnimationController->GetMaxNumTracks(); ++t)
        m_pAnimationController->SetTrackEnable(t, FALSE);
    return 0;
}

void CAnimatedMeshObject::DeleteDeviceObjects()
{
    if (m_pAnimationController)
        m_pAnimationController->Release();
    // The null lets the next restore make a new clone. Track settings and animation time go with
    // the old one, so a subclass has to set them up again.
    m_pAnimationController = nullptr;
    if (m_pMesh)
        m_pMesh->DeleteDeviceObjects(true);
}

float CAnimatedMeshObject::GetBoundingSphere(D3DXVECTOR3* pCenter)
{
    // Without a mesh the sphere shrinks to a point at the object's position.
    if (!m_pMesh) {
        GetPosition(pCenter);
        return 0;
    }
    return m_pMesh->GetBoundingSphere(pCenter, GetWorldMatrix());
}

void CAnimatedMeshObject::GetBoundingBox(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax)
{
    if (m_pMesh) {
        m_pMesh->GetBoundingBox(pMin, pMax);
        return;
    }
    *pMin = *pMax = D3DXVECTOR3(0, 0, 0);
}

// Reports success even without a mesh; the volume then has radius 0 and an empty box.
bool CAnimatedMeshObject::GetBoundingVolume(BOUNDINGVOLUME* pVolume)
{
    pVolume->fRadius = GetBoundingSphere(&pVolume->vCenter);
    GetBoundingBox(&pVolume->vBoxMin, &pVolume->vBoxMax);
    return true;
}

CAnimationProperties* CAnimatedMeshObject::FindAnimation(const char* pszName) const
{
    return GetProperties() ? GetProperties()->FindAnimation(pszName) : nullptr;
}

CAnimationProperties* CAnimatedMeshObject::GetFirstAnimation() const
{
    return GetProperties() ? GetProperties()->GetFirstAnimation() : nullptr;
}

// Compares only the length of the shorter name, so "Walk" finds a set called "Walk_fast", and
// "Walking" finds one called "Walk". The first match wins, which makes the order of the sets
// matter. Without a match pPeriod is left untouched.
int CAnimatedMeshObject::FindAnimationSet(const char* pszName, double* pPeriod) const
{
    if (!m_pAnimationController || !pszName)
        return -1;
    for (UINT i = 0; i < m_pAnimationController->GetNumAnimationSets(); ++i) {
        ID3DXAnimationSet* set = nullptr;
        if (FAILED(m_pAnimationController->GetAnimationSet(i, &set)))
            continue;
        const char* name = set->GetName();
        const std::size_t n = name ? std::min(std::strlen(name), std::strlen(pszName)) : 0;
        const bool match = name && std::strncmp(name, pszName, n) == 0;
        if (match && pPeriod)
            *pPeriod = set->GetPeriod();
        // GetAnimationSet added a reference; it is returned on both outcomes, after the name and
        // period have been read.
        set->Release();
        if (match)
            return int(i);
    }
    return -1;
}

ANIMATEDFRAME* CAnimatedMeshObject::FindFrame(const char* pszName) const
{
    return m_pMesh ? m_pMesh->FindFrame(pszName) : nullptr;
}
