// A temporary working folder with an "AnimatedMeshes" folder holding the
// generated three-bone bar ("Bar.x"), the skinning effect ("Skinning.fx")
// and whatever records a test writes. The old working directory comes back
// at the end of the test; records still alive then are deleted first.
#pragma once

#include "meshgen/SkinnedModels.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace scenetest {

class AnimatedMeshFolder {
public:
    AnimatedMeshFolder() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::create_directory(Folder());
        std::filesystem::current_path(m_folder.Path());
        Write("Bar.x", meshgen::SkinnedXText(meshgen::ThreeBoneBar()));
        Write("Skinning.fx", meshgen::SkinningEffectText());
    }
    ~AnimatedMeshFolder()
    {
        CAnimatedMeshProperties::DeleteAll();
        std::filesystem::current_path(m_previous);
    }

    std::filesystem::path Folder() const { return m_folder.Path() / "AnimatedMeshes"; }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Folder() / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Folder() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Folder() / name); }
    // A record of the bar with the given entries' XML.
    void WriteBarRecord(const std::string& name, const std::string& animations = "") const
    {
        Write(name + ".amp", "<AnimatedMesh MeshName=\"Bar.x\" EffectName=\"Skinning.fx\" Class=\"1\" "
                             "ScalingFactor=\"1\">" + animations + "</AnimatedMesh>");
    }

private:
    testsupport::TempFolder m_folder;
    std::filesystem::path m_previous;
};

} // namespace scenetest
