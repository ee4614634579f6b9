// Skinned, animated models of our own: a skeleton of bones (each placed by
// its offset from its parent, no rotation at rest), one mesh whose vertices
// follow the bones by weight, and animation sets of bone rotations. Written
// as X files with skin weights and animation keys.
#pragma once

#include "meshgen/XModel.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace meshgen {

struct SkeletonBone {
    std::string name;
    int parent = -1;
    Vec3 offset; // from the parent bone, or from the model's origin
};

struct SkinnedModel {
    std::string name; // also the root frame's name
    std::vector<SkeletonBone> bones;
    XMesh mesh;
    // Per vertex of the mesh: (bone index, weight).
    std::vector<std::vector<std::pair<int, float>>> influences;
    std::vector<XAnimationSet> sets;
    int ticksPerSecond = 4800;
};

// Building blocks of the skinned models: a box whose vertices take their
// bones from influence(position), a box rigid to one bone, and an animation
// set that moves every bone (a bone without a motion keeps its rest pose).
using BoneInfluence = std::vector<std::pair<int, float>>;
void AddBox(SkinnedModel* model, Vec3 lo, Vec3 hi, int material, const std::function<BoneInfluence(Vec3)>& influence);
std::function<BoneInfluence(Vec3)> Rigid(int bone);
struct Motion {
    Vec3 axis;
    std::vector<float> degrees;
};
XAnimationSet MakeSet(const SkinnedModel& model, const std::string& name, int period,
    const std::map<std::string, Motion>& motions);

// The text X file: the root frame carries the mesh and the bones' frames.
std::string SkinnedXText(const SkinnedModel& model);

// Three unit bones along +x ("Bone0" to "Bone2") in a bar 3 long, each third
// rigid to its bone. Set "Bend" (1 second) turns Bone1 and Bone2 by 90
// degrees about z at its middle and back; set "Straight" keeps them straight.
SkinnedModel ThreeBoneBar();

// The demo's walking figure, 1.8 tall, standing on its origin with z up and
// facing +x; sets "Idle", "Walk" and "Run".
SkinnedModel Walker();

// The demo's animated-mesh files: Walker.x, its texture, the skinning
// effect "Skinning.fx" and the figure's records "Walker.amp" (generic),
// "Wanderer.amp" (a wandering character) and "Patroller.amp" (a convoy's
// walker). False when one cannot be written.
bool WriteAnimatedMeshes(const std::string& folder);

// The skinning effect, in the program's effect format.
const char* SkinningEffectText();

} // namespace meshgen
