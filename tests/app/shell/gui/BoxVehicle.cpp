/*
 * Writes a box model to disk, makes a record of the wanted class for it and stands a new object
 * with that record on the terrain.
 */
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
    // z runs from 0 to 3, so the origin lies in the underside and a box placed at terrain height
    // rests on it.
    meshgen::AddBox(&mesh, {-4, -2, 0}, {4, 2, 3}, 0);
    frame.meshes.push_back(mesh);
    return meshgen::WriteXText({frame});
}

namespace {

CMeshProperties* BoxRecord(int nClass)
{
    // The temporary stream closes with this statement, so the file is complete before the record
    // is made; without a "Models" folder nothing is written, silently.
    std::ofstream("Models/Box.x") << BoxModelText();
    auto* record = new CMeshProperties("Box.x");
    record->SetClass(nClass);
    return record;
}

D3DXMATRIX BoxPlace()
{
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 300, 300, CTerrain::GetElevation(300, 300));
    return world;
}

} // namespace

CVehicle* BoxVehicle()
{
    CMeshProperties* record = BoxRecord(OBJTYPE_VEHICLE);
    const D3DXMATRIX world = BoxPlace();
    return new CVehicle(&world, record, nullptr);
}

CMeshObject* BoxMeshObject()
{
    CMeshProperties* record = BoxRecord(OBJTYPE_MESHOBJECT);
    const D3DXMATRIX world = BoxPlace();
    return new CMeshObject(&world, record);
}

} // namespace shelltest
