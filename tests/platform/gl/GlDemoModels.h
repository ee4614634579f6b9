// The demo's generated models on the OpenGL test device: their textures, X
// files and records written into a "Models" folder and loaded, and the
// device lit by the sun and texturing as the program draws its meshes.
#pragma once

#include "GlScenePixels.h"

#include "meshgen/Models.h"
#include "meshgen/Textures.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"

#include <vector>

namespace gltest {

// False when the textures could not be written.
inline bool LoadDemoModelsInSunlight(IDirect3DDevice9* device, const scenetest::ModelsFolder& models,
                                     const std::vector<meshgen::DemoModel>& list)
{
    if (!meshgen::WriteTextures(models.Models().string()))
        return false;
    for (const meshgen::DemoModel& model : list) {
        models.Write(model.meshName + ".x", meshgen::WriteXText(model.frames));
        models.Write(model.meshName + ".smp", meshgen::RecordText(model));
    }
    CMeshProperties::LoadAll();
    LightLikeTheSun(device);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    return true;
}

} // namespace gltest
