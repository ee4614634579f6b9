// What the walking-figure tests share: the convoy fixture with an
// "AnimatedMeshes" folder holding the demo's walking figure ("Walker.x",
// sets Idle 3 s, Walk 1 s, Run 0.6 s) and the skinning effect, records of
// it written by the test, and a main camera at (20, -10, 2) looking along +y.
// Records and cameras are cleared after each test.
#pragma once

#include "ConvoyFixture.h"

#include "meshgen/SkinnedModels.h"
#include "scene/animated/AnimatedMeshObject.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "view/Camera.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace routingtest {

class FigureTest : public ConvoyTest {
protected:
    void SetUp() override
    {
        ConvoyTest::SetUp();
        platform::MessageBoxService::SetScripted(true);
        std::filesystem::create_directory("AnimatedMeshes");
        Write("Walker.x", meshgen::SkinnedXText(meshgen::Walker()));
        Write("Skinning.fx", meshgen::SkinningEffectText());
        m_camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 0.0f);
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 20, -10, 2, 1);
        m_camera->SetMatrix(&frame);
        m_camera->UpdateProjectionMatrix();
        m_camera->MakeCurrent();
    }
    void TearDown() override
    {
        ConvoyTest::TearDown();
        CCamera::DeleteAll();
        CAnimatedMeshProperties::DeleteAll();
        platform::MessageBoxService::SetScripted(false);
    }

    static void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(std::filesystem::path("AnimatedMeshes") / name, std::ios::binary) << text;
    }
    // A record of the walker of that class with the given animation entries
    // (name and speed factor), read back as the program reads it.
    static CAnimatedMeshProperties* FigureRecord(const std::string& name, int nClass,
        const std::vector<std::pair<std::string, float>>& animations, const std::string& mesh = "Walker.x")
    {
        std::string text = "<AnimatedMesh MeshName=\"" + mesh + "\" EffectName=\"Skinning.fx\" Class=\"" +
                           std::to_string(nClass) + "\" ScalingFactor=\"1\"><Animations>";
        for (const auto& [animation, speed] : animations)
            text += "<Animation Name=\"" + animation + "\" Flags=\"1\" SpeedFactor=\"" + std::to_string(speed) + "\"/>";
        Write(name + ".amp", text + "</Animations></AnimatedMesh>");
        return new CAnimatedMeshProperties(name.c_str());
    }
    // Track desc of the object's controller.
    static D3DXTRACK_DESC Track(CAnimatedMeshObject* object, int track)
    {
        D3DXTRACK_DESC desc{};
        object->GetAnimationController()->GetTrackDesc(UINT(track), &desc);
        return desc;
    }
    static std::string TrackSetName(CAnimatedMeshObject* object, int track)
    {
        ID3DXAnimationSet* set = nullptr;
        if (FAILED(object->GetAnimationController()->GetTrackAnimationSet(UINT(track), &set)))
            return "";
        std::string name = set->GetName();
        set->Release();
        return name;
    }
    // One frame: the update pass, then the figure drawn by the current camera.
    void Frame(CAnimatedMeshObject* object, float dt = 0.1f)
    {
        Step(dt);
        if (CGameObject::IsAlive(object))
            object->Render(m_device.Get());
    }
    long long Draws() const { return m_device.Recorder().DrawCount(); }

    CCamera* m_camera = nullptr;
};

} // namespace routingtest
