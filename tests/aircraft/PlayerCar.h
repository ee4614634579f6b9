// A 2 x 2 x 1 box on the ground that the finder takes for the player's
// vehicle, its mesh written into the test's "Models" folder.
#pragma once

#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"
#include "terrain/Terrain.h"
#include "vehicles/Vehicle.h"

namespace flighttest {

inline CVehicle* MakePlayerCar(const scenetest::ModelsFolder& models, float x, float y)
{
    meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
    meshgen::XMesh mesh;
    mesh.name = "BodyMesh";
    meshgen::XMaterial grey;
    grey.diffuse = {0.5f, 0.5f, 0.5f, 1};
    mesh.materials = {grey};
    meshgen::AddBox(&mesh, {-1, -1, 0}, {1, 1, 1}, 0);
    frame.meshes.push_back(mesh);
    models.Write("Car.x", meshgen::WriteXText({frame}));
    auto* record = new CMeshProperties("Car.x");
    record->SetClass(OBJTYPE_VEHICLE);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, x, y, CTerrain::GetElevation(x, y));
    return new CVehicle(&world, record, nullptr);
}

} // namespace flighttest
