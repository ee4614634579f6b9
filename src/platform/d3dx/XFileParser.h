// Reads the data objects of an X file that meshes and their animation are
// made of: Frame, FrameTransformMatrix, Mesh, MeshNormals, MeshTextureCoords,
// MeshVertexColors, MeshMaterialList, Material and TextureFilename (with
// materials inline or referenced by name), SkinWeights, AnimTicksPerSecond,
// AnimationSet, Animation and AnimationKey. Template declarations and every
// other object are skipped. Anything that does not hold together (a count
// beyond the data, an index past its list, a key of the wrong size, nesting
// too deep) refuses the whole file.
#pragma once

#include "platform/d3dx/XFileLexer.h"
#include "platform/d3dx/XFileScene.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::d3dx {

class XFileParser {
public:
    explicit XFileParser(XFileLexer& lexer) : m_lexer(lexer) {}
    // False for a malformed file; the scene is then left empty.
    bool Parse(XFileScene* scene);

private:
    // A mesh as the file gives it, before it is split by material.
    struct FileMesh {
        std::string name;
        std::vector<D3DXVECTOR3> positions;
        std::vector<std::vector<std::uint32_t>> faces;
        std::vector<D3DXVECTOR3> normals;
        std::vector<std::vector<std::uint32_t>> normalFaces;
        std::vector<D3DXVECTOR2> texCoords;
        std::vector<D3DCOLOR> colors;
        std::vector<std::uint32_t> faceMaterials;
        std::vector<XFileMaterial> materials;
        std::vector<XFileBone> bones; // weights by position index
    };

    bool ParseFrameBody(XFileFrame* frame, int depth);
    bool ParseMesh(FileMesh* mesh);
    bool ParseNormals(FileMesh* mesh);
    bool ParseTexCoords(FileMesh* mesh);
    bool ParseColors(FileMesh* mesh);
    bool ParseMaterialList(FileMesh* mesh);
    bool ParseMaterial(XFileMaterial* material);
    bool ParseMaterialReference(XFileMaterial* material);
    bool ParseTextureFilename(std::string* name);
    bool ParseMatrix(D3DXMATRIX* matrix);
    bool ParseSkinWeights(FileMesh* mesh);
    bool ParseTicksPerSecond(double* ticks);
    bool ParseAnimationSet(std::vector<XFileAnimationSet>* sets);
    bool ParseAnimation(XFileAnimation* animation);
    bool ParseAnimationKey(XFileAnimation* animation);
    bool ParseReference(std::string* name);
    bool NextString(std::string* text);
    bool ParseFaces(std::vector<std::vector<std::uint32_t>>* faces, std::size_t limit);
    // The children of an object up to its closing brace, which is taken:
    // each data object to onChild with its type word just read, each
    // reference ({ Name }) to onReference; without one, a reference refuses
    // the file.
    bool ParseBody(const std::function<bool(const std::string&)>& onChild,
        const std::function<bool()>& onReference = nullptr);
    bool OpenObject(std::string* name);
    bool SkipObject();
    bool CloseObject();
    bool NextNumber(double* value);
    bool NextFloat(float* value);
    bool NextCount(std::uint32_t* value);
    bool NextInteger(std::uint32_t* value);
    bool NextIndex(std::uint32_t* value, std::size_t listSize);
    bool ParseTopLevel(const std::string& word, XFileFrame* root);
    bool ParseChild(const std::string& word, XFileFrame* frame, int depth);
    bool AddMesh(const FileMesh& mesh, XFileFrame* frame);
    void GiveDefaultMaterials();

    XFileLexer& m_lexer;
    std::map<std::string, XFileMaterial> m_namedMaterials;
    std::vector<XFileMaterial> m_materials;
    std::vector<XFileAnimationSet> m_animationSets;
    double m_ticksPerSecond = 4800;
    bool m_anyMaterials = false;
    // Meshes that name no material, as (frame, index of the mesh).
    std::vector<std::pair<XFileFrame*, std::size_t>> m_unmaterialled;
};

} // namespace platform::d3dx
