// What an X file holds, read into plain data without a device: materials in
// the file's order, and a tree of frames, each with its name, its matrix
// relative to its parent (row-vector convention) and the meshes it carries.
// Positions, normals and texture coordinates are as written in the file:
// left-handed, faces wound clockwise as seen from their front. Skinned
// meshes carry their bones' weights; the file's animation sets come with the
// ticks per second their key times count in.
#pragma once

#include "platform/gfx/D3D9Structs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::d3dx {

struct XFileMaterial {
    D3DMATERIAL9 material{};
    std::string textureFileName; // empty when the material names none
};

// One bone of a skinned mesh: the frame it follows, the vertices it moves
// (indices into the mesh's positions) with their weights, and the matrix that
// takes the mesh's space into the bone's.
struct XFileBone {
    std::string frameName;
    std::vector<std::pair<std::uint32_t, float>> weights;
    D3DXMATRIX offset;
};

struct XFileMesh {
    std::string name;
    std::vector<D3DXVECTOR3> positions;
    std::vector<D3DXVECTOR3> normals;   // empty, or one per position
    std::vector<D3DXVECTOR2> texCoords; // empty, or one per position
    std::vector<D3DCOLOR> colors;       // empty, or one per position
    std::vector<std::array<std::uint32_t, 3>> faces;
    std::uint32_t material = 0; // index into the scene's materials; every face uses it
    std::vector<XFileBone> bones; // empty for a mesh without skin
};

struct XFileFrame {
    std::string name;
    D3DXMATRIX transform;
    std::vector<XFileMesh> meshes;
    std::vector<std::unique_ptr<XFileFrame>> children;
};

// The keys of one frame in one animation set, each list sorted by time (in
// ticks). Rotations are the file's quaternions; a frame animated by matrix
// keys has no other keys.
struct XFileAnimation {
    std::string frameName;
    std::vector<std::pair<std::uint32_t, D3DXQUATERNION>> rotations;
    std::vector<std::pair<std::uint32_t, D3DXVECTOR3>> scales;
    std::vector<std::pair<std::uint32_t, D3DXVECTOR3>> translations;
    std::vector<std::pair<std::uint32_t, D3DXMATRIX>> matrices;
};

struct XFileAnimationSet {
    std::string name;
    std::vector<XFileAnimation> animations;
};

struct XFileScene {
    std::vector<XFileMaterial> materials;
    std::unique_ptr<XFileFrame> root;
    std::vector<XFileAnimationSet> animationSets;
    double ticksPerSecond = 4800; // what a file without AnimTicksPerSecond counts in
};

} // namespace platform::d3dx
