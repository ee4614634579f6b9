#include "platform/d3dx/XFileReader.h"

#include "platform/fs/Path.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform::d3dx {
namespace {

// Every X file starts with this, text, binary or compressed; anything else
// is refused before the importer, which would otherwise guess another format.
constexpr char kMagic[4] = {'x', 'o', 'f', ' '};

// Assimp keeps matrices for column vectors; ours are for row vectors.
D3DXMATRIX ToRowVector(const aiMatrix4x4& m)
{
    return D3DXMATRIX(m.a1, m.b1, m.c1, m.d1, m.a2, m.b2, m.c2, m.d2, m.a3, m.b3, m.c3, m.d3, m.a4, m.b4, m.c4,
                      m.d4);
}

D3DCOLORVALUE ColorOf(const aiMaterial& material, const char* key, unsigned type, unsigned index, float alpha)
{
    aiColor4D c(0, 0, 0, alpha);
    if (material.Get(key, type, index, c) != AI_SUCCESS)
        return {0, 0, 0, alpha};
    return {c.r, c.g, c.b, c.a};
}

std::string TextureOf(const aiMaterial& material)
{
    aiString path;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &path) == AI_SUCCESS)
        return path.C_Str();
    for (int type = aiTextureType_NONE + 1; type <= aiTextureType_UNKNOWN; ++type)
        if (material.GetTexture(aiTextureType(type), 0, &path) == AI_SUCCESS)
            return path.C_Str();
    return {};
}

XFileMaterial ConvertMaterial(const aiMaterial& source)
{
    XFileMaterial out;
    D3DMATERIAL9& m = out.material;
    m.Diffuse = ColorOf(source, AI_MATKEY_COLOR_DIFFUSE, 1.0f);
    m.Specular = ColorOf(source, AI_MATKEY_COLOR_SPECULAR, 1.0f);
    m.Emissive = ColorOf(source, AI_MATKEY_COLOR_EMISSIVE, 1.0f);
    m.Ambient = {0, 0, 0, 1};
    float power = 0;
    if (source.Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS)
        m.Power = power;
    out.textureFileName = TextureOf(source);
    return out;
}

// The importer invents a nameless material for a mesh that names none (it
// names the file's own materials, anonymous ones included).
bool HasOnlyInventedMaterials(const aiScene& scene)
{
    for (unsigned i = 0; i < scene.mNumMaterials; ++i)
        if (scene.mMaterials[i]->GetName().length != 0)
            return false;
    return true;
}

XFileMesh ConvertMesh(const aiMesh& source)
{
    XFileMesh out;
    out.name = source.mName.C_Str();
    out.material = source.mMaterialIndex;
    for (unsigned i = 0; i < source.mNumVertices; ++i) {
        const aiVector3D& p = source.mVertices[i];
        out.positions.emplace_back(p.x, p.y, p.z);
        if (source.mNormals)
            out.normals.emplace_back(source.mNormals[i].x, source.mNormals[i].y, source.mNormals[i].z);
        if (source.mTextureCoords[0])
            out.texCoords.emplace_back(source.mTextureCoords[0][i].x, source.mTextureCoords[0][i].y);
        if (source.mColors[0]) {
            const aiColor4D& c = source.mColors[0][i];
            auto byte = [](float f) { return D3DCOLOR(f <= 0 ? 0 : f >= 1 ? 255 : int(f * 255.0f + 0.5f)); };
            out.colors.push_back(byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b));
        }
    }
    for (unsigned f = 0; f < source.mNumFaces; ++f) {
        const aiFace& face = source.mFaces[f];
        // Points and lines left by the triangulation are not drawn.
        if (face.mNumIndices == 3)
            out.faces.push_back({face.mIndices[0], face.mIndices[1], face.mIndices[2]});
    }
    return out;
}

std::unique_ptr<XFileFrame> ConvertNode(const aiScene& scene, const aiNode& node)
{
    auto frame = std::make_unique<XFileFrame>();
    // Names starting with '$' are the importer's own frames; X names never do.
    frame->name = node.mName.C_Str();
    if (!frame->name.empty() && frame->name[0] == '$')
        frame->name.clear();
    frame->transform = ToRowVector(node.mTransformation);
    for (unsigned i = 0; i < node.mNumMeshes; ++i)
        if (node.mMeshes[i] < scene.mNumMeshes)
            frame->meshes.push_back(ConvertMesh(*scene.mMeshes[node.mMeshes[i]]));
    for (unsigned i = 0; i < node.mNumChildren; ++i)
        frame->children.push_back(ConvertNode(scene, *node.mChildren[i]));
    return frame;
}

} // namespace

bool ReadXFileFromMemory(const void* data, std::size_t size, XFileScene* scene)
{
    *scene = XFileScene();
    if (!data || size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return false;
    Assimp::Importer importer;
    // The importer turns the file into right-handed space with counter-clockwise
    // faces and texture rows from the bottom; converting back gives the file's
    // own numbers, which are already what the device expects.
    const unsigned flags = aiProcess_Triangulate | aiProcess_ValidateDataStructure | aiProcess_ConvertToLeftHanded;
    const aiScene* source = importer.ReadFileFromMemory(data, size, flags, "x");
    if (!source || !source->mRootNode || (source->mFlags & AI_SCENE_FLAGS_INCOMPLETE))
        return false;
    if (!HasOnlyInventedMaterials(*source))
        for (unsigned i = 0; i < source->mNumMaterials; ++i)
            scene->materials.push_back(ConvertMaterial(*source->mMaterials[i]));
    scene->root = ConvertNode(*source, *source->mRootNode);
    return true;
}

bool ReadXFile(const std::string& programPath, XFileScene* scene)
{
    std::ifstream in(platform::fs::ToNativePath(programPath), std::ios::binary);
    if (!in) {
        *scene = XFileScene();
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadXFileFromMemory(bytes.data(), bytes.size(), scene);
}

} // namespace platform::d3dx
