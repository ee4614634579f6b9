/*
 * Makes a mesh object that mirrors its owner: Create looks up the mesh record and attaches the
 * icon, and from then on the owner's life and visibility govern it. Render works out the placement
 * from the owner again at each draw.
 */
#include "view/DataFusionIcon.h"

#include "app/log/Log.h"
#include "routing/Street.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <cstdio>

namespace {
const D3DXVECTOR3 kIconOrigin(0, 0, 0);
}

CDataFusionIcon* CDataFusionIcon::Create(const char* pszIconName, CGameObject* pOwner)
{
    CMeshProperties* pProperties = CMeshProperties::GetByMeshName(pszIconName);
    if (!pProperties) {
        char szText[300];
        std::snprintf(szText, sizeof szText, "ERROR: Could not find Data Fusion Icon named: \"%s\"", pszIconName);
        LogPrint(szText);
        return nullptr;
    }
    return new CDataFusionIcon(pProperties, pOwner);
}

CDataFusionIcon::CDataFusionIcon(CMeshProperties* pProperties, CGameObject* pOwner)
    : CMeshObject(&kIconOrigin, pProperties)
{
    // The owner's element brings its icon back; one of the icon's own
    // would load as a stray mesh object at the origin.
    SetDoNotSave(true);
    Attach(pOwner);
}

// Frees the icon along with its owner, so an icon has to come from new, as in Create.
void CDataFusionIcon::OnParentDeleted(CGameObject*) { delete this; }

void CDataFusionIcon::Render(IDirect3DDevice9* pDevice)
{
    CCamera* pCamera = CCamera::GetCurrentCamera();
    if (!pCamera || pCamera->GetViewMode() != CCamera::kViewModeLowResolution)
        return;
    CGameObject* pOwner = GetParent();
    if (!pOwner || !pOwner->IsChildVisible(this))
        return;
    D3DXMATRIX* pWorld = GetWorldMatrix();
    *pWorld = *pOwner->GetWorldMatrix();
    const D3DXVECTOR2 ground(pWorld->_41, pWorld->_42);
    // Rotation and ground position come from the owner, but its height is dropped: over terrain at
    // 12.0 the icon stands at 12.0, or at 12.2 on a street.
    pWorld->_43 = CTerrain::GetElevation(ground.x, ground.y) + (CStreet::FindAtPoint(&ground) ? kStreetLift : 0.0f);
    UpdateBoundingSphere(true);
    CMeshObject::Render(pDevice);
}
