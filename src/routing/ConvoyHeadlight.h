// The headlight that convoy trucks and driven convoy vehicles carry: a
// spotlight made when the mesh has a "Headlight" frame, moved with its
// vehicle every frame, and deleted with it (unless the scene's lights were
// deleted first).
#pragma once

#include "platform/math/D3DXMath.h"

class CLight;
class CMeshObject;

// A spotlight of the range and cone at the mesh's "Headlight" frame, whose
// position goes to pPosition; null when the mesh has no such frame.
CLight* CreateConvoyHeadlight(CMeshObject* pVehicle, float fRange, float fConeAngle, D3DXVECTOR3* pPosition);
// Shines along the vehicle's x axis from the frame's place on the vehicle.
void PlaceConvoyHeadlight(CLight* pLight, const D3DXMATRIX& vehicleWorld, const D3DXVECTOR3& position);
// Deletes the light when it is still alive; clears the pointer.
void DeleteConvoyHeadlight(CLight** ppLight);
