#include "app/shell/gui/BoxVehicle.h"

#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"
#include "vehicles/Vehicle.h"

#include <fstream>

namespace shelltest {

std::string BoxModelText()
{
    meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
    meshgen::XMesh mesh;
    mesh.name = "BodyMesh";
    mesh.materials = {meshgen::XMaterial{}};
    meshgen::AddBox(&mesh, {-4, -2, 0}, {4, 2, 3}, 0);
    frame.meshes.push_back(mesh);
    return meshgen::WriteXText({frame});
}

CVehicle* BoxVehicle()
{
    std::ofstream("Models/Box.x") << BoxModelText();
    auto* record = new CMeshProperties("Box.x");
    record->SetClass(OBJTYPE_VEHICLE);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 300, 300, CTerrain::GetElevation(300, 300));
    return new CVehicle(&world, record, nullptr);
}

} // namespace shelltest
