/*
 * Builds jointed figures in code, gives them keyframed motions and writes them out as X text, with
 * the records, effect and texture that go with them. A figure is made in a fixed order: bones
 * first, then boxes tied to bone numbers, then animation sets, because MakeSet walks the finished
 * bone list. The skinned AddBox keeps one influence entry for each mesh vertex, and SkinnedXText
 * later regroups these by bone. WriteAnimatedMeshes runs the whole path for the walking figure.
 */
#include "meshgen/SkinnedModels.h"

#include "meshgen/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <fstream>
#include <functional>
#include <map>

namespace meshgen {
namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

using Influence = std::vector<std::pair<int, float>>;

Vec3 RestPosition(const std::vector<SkeletonBone>& bones, int bone)
{
    // Bones have no rotation at rest, so adding the offsets up to the root is enough. ShinL gives
    // -0.45 + 0 + 0.95 = 0.5 for its height. The parent links must end in a negative number, or
    // the walk would not stop.
    Vec3 p;
    for (int b = bone; b >= 0; b = bones[std::size_t(b)].parent)
        p = p + bones[std::size_t(b)].offset;
    return p;
}

XFrame BoneFrame(const SkinnedModel& model, int bone)
{
    // Searches the whole list for children, so a bone may stand before or after its parent. The
    // offset stays relative to the parent, as nested frames need.
    XFrame frame = XFrame::At(model.bones[std::size_t(bone)].name, model.bones[std::size_t(bone)].offset);
    for (std::size_t b = 0; b < model.bones.size(); ++b)
        if (model.bones[b].parent == bone)
            frame.children.push_back(BoneFrame(model, int(b)));
    return frame;
}

} // namespace

// A box whose vertices take their bones from influence(position).
void AddBox(SkinnedModel* model, Vec3 lo, Vec3 hi, int material, const std::function<Influence(Vec3)>& influence)
{
    XMesh& m = model->mesh;
    // Vertices from here on belong to this box. Each gets its influence below in the same order,
    // which keeps influences[v] paired with positions[v]; geometry added to the mesh by another
    // way would break that pairing for later boxes.
    const std::size_t first = m.positions.size();
    const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    m.AddQuad(c[0], c[1], c[2], c[3], {0, 0, -1}, material);
    m.AddQuad(c[4], c[5], c[6], c[7], {0, 0, 1}, material);
    m.AddQuad(c[0], c[1], c[5], c[4], {0, -1, 0}, material);
    m.AddQuad(c[3], c[2], c[6], c[7], {0, 1, 0}, material);
    m.AddQuad(c[0], c[3], c[7], c[4], {-1, 0, 0}, material);
    m.AddQuad(c[1], c[2], c[6], c[5], {1, 0, 0}, material);
    for (std::size_t v = first; v < m.positions.size(); ++v)
        model->influences.push_back(influence(m.positions[v]));
}

std::function<Influence(Vec3)> Rigid(int bone)
{
    return [bone](Vec3) { return Influence{{bone, 1.0f}}; };
}

// Rigid to bone, but shared half and half with other at height z.
static std::function<Influence(Vec3)> BlendedAt(int bone, int other, float z)
{
    // The weights add up to 1 either way. The small tolerance absorbs float rounding; for a box
    // whose lower end is at z, only the bottom corners are shared, so the surface bends there
    // instead of tearing away.
    return [=](Vec3 p) { return std::fabs(p.z - z) < 1e-4f ? Influence{{bone, 0.5f}, {other, 0.5f}} : Influence{{bone, 1.0f}}; };
}

static std::array<float, 4> AxisAngle(Vec3 axis, float degrees)
{
    const float h = degrees * kDegrees / 2;
    // A quaternion with w first, from half the angle: 90 degrees about z gives about (0.707, 0, 0,
    // 0.707). The axis must have unit length.
    return {std::cos(h), axis.x * std::sin(h), axis.y * std::sin(h), axis.z * std::sin(h)};
}

// A bone turning about axis through the angles, evenly over the period;
// the first angle should equal the last for a smooth loop.
static XFrameAnimation Swing(const SkinnedModel& model, int bone, Vec3 axis, const std::vector<float>& degrees, int period)
{
    XFrameAnimation a;
    a.frame = model.bones[std::size_t(bone)].name;
    // Five angles make four steps, with keys at 0, 1/4, 1/2, 3/4 and the whole period. A single
    // angle makes zero steps, and the max below then keeps the division valid.
    const int steps = int(degrees.size()) - 1;
    for (int i = 0; i <= steps; ++i)
        a.rotations.push_back({period * i / std::max(steps, 1), AxisAngle(axis, degrees[std::size_t(i)])});
    // The same offset at both ends holds the joint at its place on the parent, so the bone only
    // turns.
    a.translations = {{0, model.bones[std::size_t(bone)].offset}, {period, model.bones[std::size_t(bone)].offset}};
    return a;
}

// Every bone in every set, so that switching sets leaves no bone behind.
XAnimationSet MakeSet(const SkinnedModel& model, const std::string& name, int period,
    const std::map<std::string, Motion>& motions)
{
    XAnimationSet set{name, {}};
    for (std::size_t b = 0; b < model.bones.size(); ++b) {
        // Motions are matched by bone name, and a name that no bone has is passed over silently. A
        // bone without a motion gets two keys of zero degrees.
        const auto found = motions.find(model.bones[b].name);
        set.animations.push_back(found == motions.end() ? Swing(model, int(b), {0, 0, 1}, {0, 0}, period)
                                                        : Swing(model, int(b), found->second.axis, found->second.degrees, period));
    }
    return set;
}

namespace {

bool WriteText(const std::string& path, const std::string& text)
{
    // Binary mode keeps the line ends as they are in the text on every platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// The radius of the sphere around the mesh's points, centred on their
// average: the figure's size as the program measures it when it loads the
// mesh (in float, in the mesh's order, so that it comes out the same).
float BoundingRadius(const XMesh& mesh)
{
    Vec3 centre;
    for (const Vec3& p : mesh.positions)
        centre = centre + p;
    // Needs at least one point. A corner repeated for several faces counts once for each, so
    // merging vertices would shift the centre and with it the radius.
    centre = centre * (1.0f / float(mesh.positions.size()));
    float radius = 0;
    for (const Vec3& p : mesh.positions) {
        const Vec3 d = p - centre;
        radius = std::max(radius, std::sqrt(Dot(d, d)));
    }
    return radius;
}

std::string Floats(std::initializer_list<float> values)
{
    std::string text;
    for (float value : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", double(value));
        text += (text.empty() ? "" : ",") + std::string(number);
    }
    return text;
}

// The walking figure's record for a class of figure (1 generic, 15 a
// wanderer, 25 a convoy's walker), as the program writes it: with the box
// it gives a figure of this size standing on its origin, which it would
// otherwise work out and write back at the end of every run.
std::string WalkerRecord(int nClass)
{
    // Measured from a freshly built figure, so the box follows changes to Walker(). A radius of
    // 0.9 would give a box from (-0.3, -0.45, 0) to (0.3, 0.45, 1.44). The animation names in the
    // text must match the sets made there.
    const float r = BoundingRadius(Walker().mesh);
    return std::string(R"(<?xml version="1.0" encoding="Windows-1252"?>
<AnimatedMesh MeshName="Walker.x" EffectName="Skinning.fx" Class=")") + std::to_string(nClass) +
           R"(" Transform="1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1" ScalingFactor="1" Brightness="0" OriginFactor="0" BoundingBoxMin=")" +
           Floats({-r / 3, -r / 2, 0}) + R"(" BoundingBoxMax=")" + Floats({r / 3, r / 2, 1.6f * r}) +
           R"("><Animations><Animation Name="Idle" Flags="1" SpeedFactor="1"/><Animation Name="Walk" Flags="1" SpeedFactor="1.6"/><Animation Name="Run" Flags="1" SpeedFactor="4.5"/></Animations></AnimatedMesh>
)";
}

} // namespace

std::string SkinnedXText(const SkinnedModel& model)
{
    XFrame root = XFrame::At(model.name, {0, 0, 0});
    XMesh mesh = model.mesh;
    mesh.name = model.name + "Mesh";
    for (std::size_t b = 0; b < model.bones.size(); ++b) {
        XSkinWeights weights;
        weights.bone = model.bones[b].name;
        const Vec3 rest = RestPosition(model.bones, int(b));
        // Undoes the bone's rest position, taking a vertex from figure space into the bone's own:
        // for ShinL at (0, 0.1, 0.5) the offset is (0, -0.1, -0.5). A rest rotation would need a
        // full inverse matrix here.
        weights.offset[12] = -rest.x;
        weights.offset[13] = -rest.y;
        weights.offset[14] = -rest.z;
        for (std::size_t v = 0; v < model.influences.size(); ++v)
            for (const auto& [bone, weight] : model.influences[v])
                if (bone == int(b)) {
                    weights.vertices.push_back(int(v));
                    weights.weights.push_back(weight);
                }
        mesh.skin.push_back(weights);
    }
    root.meshes.push_back(mesh);
    for (std::size_t b = 0; b < model.bones.size(); ++b)
        if (model.bones[b].parent < 0)
            root.children.push_back(BoneFrame(model, int(b)));
    return WriteXText({root}, model.sets, model.ticksPerSecond);
}

SkinnedModel ThreeBoneBar()
{
    SkinnedModel bar;
    bar.name = "Bar";
    // Offsets count from the parent, so the joints rest at x = 0, 1 and 2, where the boxes below
    // begin.
    bar.bones = {{"Bone0", -1, {0, 0, 0}}, {"Bone1", 0, {1, 0, 0}}, {"Bone2", 1, {1, 0, 0}}};
    bar.mesh.materials.push_back(XMaterial{});
    for (int b = 0; b < 3; ++b)
        AddBox(&bar, {float(b), -0.1f, -0.1f}, {float(b + 1), 0.1f, 0.1f}, 0, Rigid(b));
    const int period = bar.ticksPerSecond;
    // Bone2 hangs from Bone1, so their turns add up: halfway through, the last section is half a
    // turn from its rest direction.
    bar.sets.push_back(MakeSet(bar, "Bend", period, {{"Bone1", {{0, 0, 1}, {0, 90, 0}}}, {"Bone2", {{0, 0, 1}, {0, 90, 0}}}}));
    bar.sets.push_back(MakeSet(bar, "Straight", period, {}));
    return bar;
}

SkinnedModel Walker()
{
    SkinnedModel w;
    w.name = "Walker";
    // These numbers serve as parents and as influence bones, so their order must be that of
    // w.bones.
    enum { Hips, Spine, Head, ArmL, ArmR, ThighL, ShinL, ThighR, ShinR };
    // At rest the joints stand at heights 0.95 for hips and thighs, 1.05 for the spine, 1.55 for
    // the arms, 1.6 for the head and 0.5 for the shins. The boxes below use figure coordinates and
    // must be moved along with them.
    w.bones = {{"Hips", -1, {0, 0, 0.95f}}, {"Spine", Hips, {0, 0, 0.1f}}, {"Head", Spine, {0, 0, 0.55f}},
               {"ArmL", Spine, {0, 0.24f, 0.5f}}, {"ArmR", Spine, {0, -0.24f, 0.5f}}, {"ThighL", Hips, {0, 0.1f, 0}},
               {"ShinL", ThighL, {0, 0, -0.45f}}, {"ThighR", Hips, {0, -0.1f, 0}}, {"ShinR", ThighR, {0, 0, -0.45f}}};
    auto material = [](float r, float g, float b) {
        XMaterial m;
        m.diffuse = {r, g, b, 1};
        m.texture = "Walker.png";
        return m;
    };
    enum { Shirt, Trousers, Skin, Shoes };
    w.mesh.materials = {material(0.3f, 0.45f, 0.8f), material(0.25f, 0.27f, 0.35f), material(0.9f, 0.72f, 0.6f),
                        material(0.2f, 0.13f, 0.1f)};
    AddBox(&w, {-0.1f, -0.18f, 0.85f}, {0.1f, 0.18f, 1.05f}, Trousers, Rigid(Hips));
    AddBox(&w, {-0.11f, -0.2f, 1.05f}, {0.11f, 0.2f, 1.55f}, Shirt, BlendedAt(Spine, Hips, 1.05f));
    AddBox(&w, {-0.04f, -0.04f, 1.55f}, {0.04f, 0.04f, 1.6f}, Skin, Rigid(Head));
    AddBox(&w, {-0.1f, -0.09f, 1.6f}, {0.1f, 0.09f, 1.82f}, Skin, Rigid(Head));
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        // Mirroring swaps the ends, so they are sorted again: 0.2 and 0.28 become -0.28 and -0.2.
        // Unsorted, the box's y faces would have normals pointing inward.
        auto y = [s](float a, float b) { return std::pair<float, float>(std::min(s * a, s * b), std::max(s * a, s * b)); };
        const auto arm = y(0.2f, 0.28f), thigh = y(0.03f, 0.17f), shin = y(0.04f, 0.16f);
        const int armBone = side == 0 ? ArmL : ArmR, thighBone = side == 0 ? ThighL : ThighR;
        const int shinBone = side == 0 ? ShinL : ShinR;
        AddBox(&w, {-0.05f, arm.first, 1.0f}, {0.05f, arm.second, 1.55f}, Shirt, Rigid(armBone));
        AddBox(&w, {-0.05f, arm.first, 0.9f}, {0.05f, arm.second, 1.0f}, Skin, Rigid(armBone));
        AddBox(&w, {-0.07f, thigh.first, 0.5f}, {0.07f, thigh.second, 0.95f}, Trousers, Rigid(thighBone));
        AddBox(&w, {-0.06f, shin.first, 0.05f}, {0.06f, shin.second, 0.5f}, Trousers, BlendedAt(shinBone, thighBone, 0.5f));
        AddBox(&w, {-0.06f, shin.first, 0}, {0.17f, shin.second, 0.05f}, Shoes, Rigid(shinBone));
    }
    const Vec3 pitch{0, 1, 0}, yaw{0, 0, 1}, roll{1, 0, 0};
    const int second = w.ticksPerSecond;
    w.sets.push_back(MakeSet(w, "Idle", 3 * second,
        {{"Spine", {pitch, {0, 2, 0, -1, 0}}}, {"Head", {yaw, {0, 10, 0, -10, 0}}},
         {"ArmL", {roll, {0, -3, 0, -3, 0}}}, {"ArmR", {roll, {0, 3, 0, 3, 0}}}}));
    // The right leg repeats the left leg's keys half a period later, and each arm swings against
    // the leg on its own side. Changing one side's angles means shifting the same change into the
    // other.
    w.sets.push_back(MakeSet(w, "Walk", second,
        {{"ThighL", {pitch, {-25, 0, 25, 0, -25}}}, {"ShinL", {pitch, {5, 5, 35, 15, 5}}},
         {"ThighR", {pitch, {25, 0, -25, 0, 25}}}, {"ShinR", {pitch, {35, 15, 5, 5, 35}}},
         {"ArmL", {pitch, {20, 0, -20, 0, 20}}}, {"ArmR", {pitch, {-20, 0, 20, 0, -20}}}}));
    // Multiplied before dividing, since 6 / 10 alone would be 0 in integers.
    w.sets.push_back(MakeSet(w, "Run", second * 6 / 10,
        {{"Spine", {pitch, {10, 12, 10, 12, 10}}}, {"ThighL", {pitch, {-45, 0, 40, 0, -45}}},
         {"ShinL", {pitch, {10, 20, 70, 40, 10}}}, {"ThighR", {pitch, {40, 0, -45, 0, 40}}},
         {"ShinR", {pitch, {70, 40, 10, 20, 70}}}, {"ArmL", {pitch, {40, 0, -40, 0, 40}}},
         {"ArmR", {pitch, {-40, 0, 40, 0, -40}}}}));
    return w;
}

bool WriteAnimatedMeshes(const std::string& folder)
{
    // Stops at the first failure and leaves the files already written. The three records share one
    // mesh and effect and differ only in their class.
    return WriteText(folder + "/Walker.x", SkinnedXText(Walker())) &&
           WriteText(folder + "/Skinning.fx", SkinningEffectText()) &&
           WriteText(folder + "/Walker.amp", WalkerRecord(1)) && WriteText(folder + "/Wanderer.amp", WalkerRecord(15)) &&
           WriteText(folder + "/Patroller.amp", WalkerRecord(25)) && WriteWalkerTexture(folder + "/Walker.png");
}

} // namespace meshgen
