/*
 * Makes, places and deletes a white spotlight attached to a vehicle. The position found at
 * creation is in the vehicle's own space, so the caller keeps it and passes it back for each
 * placing.
 */
#include "routing/ConvoyHeadlight.h"

#include "environment/Light.h"
#include "scene/meshes/MeshObject.h"
#include "view/Camera.h"

CLight* CreateConvoyHeadlight(CMeshObject* pVehicle, float fRange, float fConeAngle, D3DXVECTOR3* pPosition)
{
    if (!pVehicle->GetFramePosition("Headlight", pPosition))
        return nullptr;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return new CLight(&identity, CLight::kKindSpot, 0xFFFFFFFF, fRange, fConeAngle, CLight::kFlagOn,
                      CLight::kFalloffSquared);
}

void PlaceConvoyHeadlight(CLight* pLight, const D3DXMATRIX& vehicleWorld, const D3DXVECTOR3& position)
{
    if (!pLight)
        return;
    D3DXMATRIX* L = pLight->GetWorldMatrix();
    *L = vehicleWorld;
    CycleMatrixRowsForward(L);
    D3DXVECTOR3 world;
    D3DXVec3TransformCoord(&world, &position, &vehicleWorld);
    // Written last, over the vehicle's origin: with an unrotated vehicle at (10, 0, 5), position
    // (2, 0, 1) puts the light at (12, 0, 6).
    L->_41 = world.x, L->_42 = world.y, L->_43 = world.z;
}

void DeleteConvoyHeadlight(CLight** ppLight)
{
    // A scene load deletes every light, headlights included.
    if (*ppLight && CGameObject::IsAlive(*ppLight))
        delete *ppLight;
    *ppLight = nullptr;
}
