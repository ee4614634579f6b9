// What an X file holds, read into plain data without a device: materials in
// the file's order, and a tree of frames, each with its name, its matrix
// relative to its parent (row-vector convention) and the meshes it carries.
// Positions, normals and texture coordinates are as written in the file:
// left-handed, faces wound clockwise as seen from their front.
#pragma once

#include "platform/gfx/D3D9Structs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::d3dx {

struct XFileMaterial {
    D3DMATERIAL9 material{};
    std::string textureFileName; // empty when the material names none
};

struct XFileMesh {
    std::string name;
    std::vector<D3DXVECTOR3> positions;
    std::vector<D3DXVECTOR3> normals;   // empty, or one per position
    std::vector<D3DXVECTOR2> texCoords; // empty, or one per position
    std::vector<D3DCOLOR> colors;       // empty, or one per position
    std::vector<std::array<std::uint32_t, 3>> faces;
    std::uint32_t material = 0; // index into the scene's materials; every face uses it
};

struct XFileFrame {
    std::string name;
    D3DXMATRIX transform;
    std::vector<XFileMesh> meshes;
    std::vector<std::unique_ptr<XFileFrame>> children;
};

struct XFileScene {
    std::vector<XFileMaterial> materials;
    std::unique_ptr<XFileFrame> root;
};

} // namespace platform::d3dx
