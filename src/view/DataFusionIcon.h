// Data-fusion icons: the symbol mesh that stands for a scene object in the
// low-resolution view. The icon is a child of the object it stands for,
// follows it on the ground and draws only while the camera being rendered
// is in view mode 1 and the owner shows its children. Convoy trucks carry
// "TruckIcon", threat clouds "threatBomb". Main thread only.
#pragma once

#include "scene/meshes/MeshObject.h"

class CDataFusionIcon : public CMeshObject {
public:
    // Raised above the ground by this much where a street lies under the
    // icon, so that it does not sink into the street surface.
    static constexpr float kStreetLift = 0.2f;

    // The icon whose mesh-properties record has the mesh name pszIconName,
    // made a child of pOwner; null, with a log line, when no record has it.
    static CDataFusionIcon* Create(const char* pszIconName, CGameObject* pOwner);

    OBJECTTYPE GetType() override { return OBJTYPE_DATAFUSIONICON; }
    void OnParentDeleted(CGameObject* pParent) override;
    void Render(IDirect3DDevice9* pDevice) override;

private:
    CDataFusionIcon(CMeshProperties* pProperties, CGameObject* pOwner);
};
