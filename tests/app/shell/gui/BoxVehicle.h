// A ground vehicle small enough for any test scene, for the tests of the
// running application.
#pragma once

#include <string>

class CMeshObject;
class CVehicle;

namespace shelltest {

// An 8 x 4 x 3 box at (300, 300) on the terrain, its record and X file in
// the "Models" folder of the working directory (the caller's models folder).
CVehicle* BoxVehicle();
// The same box as a plain mesh object (a hut), which the planner's end
// deletes with the scene.
CMeshObject* BoxMeshObject();
// The X file of that 8 x 4 x 3 box, a frame "Body" holding one mesh.
std::string BoxModelText();

} // namespace shelltest
