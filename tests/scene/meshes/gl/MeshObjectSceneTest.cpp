// A scene file of demo props and a camera, loaded and drawn on OpenGL by the
// scene's render pass: the props stand where the file puts them, seen through
// the file's camera. The picture is kept, when the test fails, for a person to
// look at.
#include "platform/gl/GlScenePixels.h"
#include "scene/meshes/ModelsFolder.h"

#include "app/shell/SceneFile.h"
#include "environment/Light.h"
#include "environment/Lighting.h"
#include "meshgen/Models.h"
#include "meshgen/Textures.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "support/LogLines.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

constexpr UINT kSceneWidth = 320;
constexpr UINT kSceneHeight = 240;
constexpr D3DCOLOR kSceneSky = 0xFF3366AA;

// Seen from 12 units before the props and 4 above, looking along +y and a
// little down, which puts +x on the left: the parked truck on the left, the
// barrel in the middle, the crate on the right.
const char* const kScene = R"(<?xml version="1.0" encoding="Windows-1252"?>
<Scene>
  <MeshObject PropertiesName="Crate" WorldMatrix="1,0,0,0,0,1,0,0,0,0,1,0,-3,0,0,1"/>
  <MeshObject PropertiesName="Barrel" WorldMatrix="1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1"/>
  <MeshObject PropertiesName="ParkedTruck" WorldMatrix="0,1,0,0,-1,0,0,0,0,0,1,0,5,2,0,1"/>
  <Light Matrix="1,0,0,0,0,1,0,0,0,0,1,0,0,0,5,1" Range="20"/>
  <Camera Matrix="-1,0,0,0,0,0.2873,0.9578,0,0,0.9578,-0.2873,0,0,-12,4,1"/>
</Scene>
)";

} // namespace

TEST(MeshObjectSceneTest, aLoadedSceneShowsItsPropsThroughItsCamera)
{
    scenetest::ModelsFolder models;
    gltest::GlDevice device(kSceneWidth, kSceneHeight);
    ASSERT_NE(nullptr, device.Get());
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    CGameObject::RestoreAllDeviceObjects(device.Get());
    testsupport::StartEmptyLog();
    ASSERT_TRUE(meshgen::WriteTextures(models.Models().string()));
    for (const meshgen::DemoModel& model : meshgen::DemoModels()) {
        models.Write(model.meshName + ".x", meshgen::WriteXText(model.frames));
        models.Write(model.meshName + ".smp", meshgen::RecordText(model));
    }
    for (const meshgen::DemoRecord& record : meshgen::DemoExtraRecords())
        models.Write(record.meshName + ".smp", meshgen::RecordText(record));
    CMeshProperties::LoadAll();
    auto* camera = new CCamera;
    camera->UpdateProjectionMatrix();
    D3DXMATRIX sun;
    D3DXMatrixIdentity(&sun);
    sun._31 = 0.3f;
    sun._32 = 0.5f;
    sun._33 = -0.81f;
    SetLightDirectionMatrix(&sun);
    ApplyDirectionalLight();
    ApplyAmbientLight();

    const std::string path = (models.Models().parent_path() / "props.mob").string();
    std::ofstream(path) << kScene;
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
    ASSERT_NE(nullptr, CMeshObject::GetFirst());

    IDirect3DDevice9* d = device.Get();
    camera->BeginRender();
    d->SetTransform(D3DTS_PROJECTION, camera->GetProjectionMatrix());
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSceneSky, 1.0f, 0);
    d->BeginScene();
    CGameObject::RenderAll(d);
    d->EndScene();
    const std::vector<D3DCOLOR> pixels = device.Read();
    gltest::WritePng(testsupport::PictureFile("mesh_objects.png"), pixels, kSceneWidth, kSceneHeight);

    // Where each prop's middle lands: not sky there, sky above them all.
    const D3DXMATRIX viewProj = *camera->GetViewMatrix() * *camera->GetProjectionMatrix();
    auto pixelAt = [&](const D3DXVECTOR3& p) {
        D3DXVECTOR3 clip;
        D3DXVec3TransformCoord(&clip, &p, &viewProj);
        const int x = int((clip.x + 1) / 2 * kSceneWidth), y = int((1 - clip.y) / 2 * kSceneHeight);
        // A point outside the picture checks nothing: that is a fault of the test.
        EXPECT_TRUE(x >= 0 && x < int(kSceneWidth) && y >= 0 && y < int(kSceneHeight)) << x << ", " << y;
        return x >= 0 && x < int(kSceneWidth) && y >= 0 && y < int(kSceneHeight) ? pixels[size_t(y) * kSceneWidth + size_t(x)] : 0;
    };
    for (const D3DXVECTOR3& prop : {D3DXVECTOR3(-3, 0, 0.5f), D3DXVECTOR3(0, 0, 0.45f), D3DXVECTOR3(5, 2, 1.5f)})
        EXPECT_FALSE(gltest::ColorNear(pixelAt(prop), kSceneSky)) << prop.x;
    EXPECT_TRUE(gltest::ColorNear(pixelAt(D3DXVECTOR3(0, 0, 3.5f)), kSceneSky));
    // The light element is read as a light, which lights nothing here (no flags).
    EXPECT_EQ(1, CLight::GetCount());

    CMesh::DeleteStaticDeviceObjects();
    CGameObject::DeleteAll();
    CMeshProperties::DeleteAll();
    CGameObject::DeleteAllDeviceObjects();
    CGameObject::RestoreAllDeviceObjects(nullptr);
    CGameObject::SetMainWindow(nullptr);
}
