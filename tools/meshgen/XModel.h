// A model as the demo's X files hold it: a tree of named frames, each with
// its matrix relative to its parent and its meshes. Each mesh carries its own
// materials inline, because a material referenced by name is read
// differently by different readers. Coordinates are left-handed with z up
// and +y forward; a face's corners go clockwise seen from its front.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace meshgen {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct Vec2 {
    float u = 0, v = 0;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
Vec3 Cross(Vec3 a, Vec3 b);
float Dot(Vec3 a, Vec3 b);
Vec3 Normalized(Vec3 a);

struct XMaterial {
    std::array<float, 4> diffuse{1, 1, 1, 1};
    float power = 0;
    std::array<float, 3> specular{0, 0, 0};
    std::array<float, 3> emissive{0, 0, 0};
    std::string texture; // file name in "Models", empty for none
};

// The vertices one bone moves, with their weights, and the matrix that takes
// the mesh's space into the bone's (row vectors).
struct XSkinWeights {
    std::string bone;
    std::vector<int> vertices;
    std::vector<float> weights;
    std::array<float, 16> offset{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct XMesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals; // one per position
    std::vector<Vec2> uvs;     // one per position
    std::vector<std::array<int, 3>> faces;
    std::vector<int> faceMaterials; // one per face
    std::vector<XMaterial> materials;
    std::vector<XSkinWeights> skin; // empty for a rigid mesh

    // A flat quad a b c d (around its edge) with texture corners (0,0) (1,0)
    // (1,1) (0,1) scaled by the repeat counts; its front looks along outward.
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, int material, float repeatU = 1, float repeatV = 1);
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, int material);
    // One vertex of a smooth surface; returns its index.
    int AddVertex(Vec3 p, Vec3 n, Vec2 uv);
    // Adds a face whose front looks along outward, swapping corners if needed.
    void AddFace(int a, int b, int c, Vec3 outward, int material);
};

struct XFrame {
    std::string name;
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // row vectors
    std::vector<XMesh> meshes;
    std::vector<XFrame> children;

    static XFrame At(const std::string& name, Vec3 translation);
};

// The keys of one frame in one animation set: rotations as quaternions
// (w, x, y, z) and translations, each at a time in ticks.
struct XFrameAnimation {
    std::string frame;
    std::vector<std::pair<int, std::array<float, 4>>> rotations;
    std::vector<std::pair<int, Vec3>> translations;
};

struct XAnimationSet {
    std::string name;
    std::vector<XFrameAnimation> animations;
};

// The text X file of a model whose frames are the roots.
std::string WriteXText(const std::vector<XFrame>& roots);
// The same with the model's animation sets, their key times counted in
// ticksPerSecond.
std::string WriteXText(const std::vector<XFrame>& roots, const std::vector<XAnimationSet>& sets, int ticksPerSecond);

} // namespace meshgen
