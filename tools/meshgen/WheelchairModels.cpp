/*
 * Builds the wheelchair game's models from simple shapes in code. Apples and trees are rigid: one
 * helper per kind puts a mesh into a named frame and wraps it in a DemoModel, which goes back to
 * the caller unwritten. The chair is a skinned model filled in a fixed order, bones first, then
 * materials and boxes bound to those bones, and last the animation sets, which are made from the
 * bones. Writing it stores its text beside a constant record, whose animation names repeat the set
 * names and have to change with them.
 */
#include "meshgen/WheelchairModels.h"

#include "meshgen/Shapes.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace meshgen {
namespace {

// Metres of the model; the record scales the chair up to the game's size.
constexpr float kAppleScale = 6.0f;
// Used both for the height of the wheel bones and for the tyre boxes, so the wheels stay centred
// on their bones when it changes.
constexpr float kWheelRadius = 0.3f;

XMaterial Colour(float r, float g, float b)
{
    XMaterial m;
    m.diffuse = {r, g, b, 1};
    return m;
}

// The record: every animation moves the chair at the same pace.
const char* kRecord = R"(<?xml version="1.0" encoding="Windows-1252"?>
<AnimatedMesh MeshName="Wheelchair.x" EffectName="Skinning.fx" Class="31" Transform="1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1" ScalingFactor="6" Brightness="0" OriginFactor="0" BoundingBoxMin="-3.6,-2.4,0" BoundingBoxMax="3.6,2.4,8.4">
  <Animations>
    <Animation Name="MoveForward" Flags="1" SpeedFactor="2"/>
    <Animation Name="MoveBackward" Flags="1" SpeedFactor="2"/>
    <Animation Name="RollForward" Flags="1" SpeedFactor="2"/>
    <Animation Name="RollBackward" Flags="1" SpeedFactor="2"/>
    <Animation Name="TurnRight" Flags="1" SpeedFactor="2"/>
    <Animation Name="TurnLeft" Flags="1" SpeedFactor="2"/>
    <Animation Name="GrabStart" Flags="1" SpeedFactor="2"/>
    <Animation Name="GrabLose" Flags="1" SpeedFactor="2"/>
    <Animation Name="GrabWin" Flags="1" SpeedFactor="2"/>
  </Animations>
</AnimatedMesh>
)";

// Binary mode keeps the line ends as "\n" on every platform. A file that cannot be opened leaves
// the stream failed, the output then does nothing and the result is false. The folder has to
// exist, as the stream does not create it.
bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// The body spans z from -0.09 to 0.09 around the frame's origin, and the stem starts exactly where
// it ends. The last argument of each AddRound picks from the materials above: 0 is the skin, 1 the
// brown stem.
DemoModel Apple(const std::string& name, XMaterial skin)
{
    XFrame frame = XFrame::At(name, {0, 0, 0});
    XMesh mesh;
    mesh.name = name + "Mesh";
    mesh.materials = {skin, Colour(0.35f, 0.22f, 0.1f)};
    AddRound(&mesh, {0, 0, -0.09f}, {0, 0, 0.09f}, 0.1f, 0.1f, 10, 0);
    AddRound(&mesh, {0, 0, 0.09f}, {0, 0, 0.14f}, 0.012f, 0.012f, 4, 1);
    frame.meshes.push_back(mesh);
    // Apples hang where they are put: no collisions, no terrain following.
    DemoModel model{name, {frame}};
    model.flags = 0x11;
    model.scalingFactor = kAppleScale;
    return model;
}

// A trunk in the tree's collision box and a crown of two stacked cones;
// the attachment frames lie on the crown's underside, within a grab's reach
// of a chair driven up to the trunk.
DemoModel AppleTree(const std::string& name, const std::string& frameName, float scale)
{
    // The record's name has spaces; names inside an X file may not.
    XFrame frame = XFrame::At(frameName, {0, 0, 0});
    XMesh mesh;
    mesh.name = frameName + "Mesh";
    mesh.materials = {Colour(0.4f, 0.27f, 0.15f), Colour(0.2f, 0.5f, 0.18f)};
    // The trunk stands away from the model's origin. Crown and attachment frames are all placed
    // relative to this point, so moving it moves the whole tree.
    const Vec3 trunk{1.75f, -4, 0};
    AddRound(&mesh, trunk, {trunk.x, trunk.y, 4}, 0.9f, 0.6f, 8, 0);
    // The parts overlap so that no gap shows: the trunk reaches z 4 inside a crown starting at 3,
    // and the upper cone starts at 6.5 inside a lower one ending at 7. The upper cone's end radius
    // of 0 closes it to a point.
    AddRound(&mesh, {trunk.x, trunk.y, 3}, {trunk.x, trunk.y, 7}, 4.5f, 2.5f, 12, 1);
    AddRound(&mesh, {trunk.x, trunk.y, 6.5f}, {trunk.x, trunk.y, 10}, 3.2f, 0, 12, 1);
    frame.meshes.push_back(mesh);
    // The attachment frames become further roots beside the tree's own frame, not its children, so
    // their positions are in model space.
    std::vector<XFrame> frames{frame};
    for (int i = 0; i < 23; ++i) {
        // Steps of about 137.5 degrees spread the frames round the trunk without lining up. The
        // radius cycles through 2.2, 2.87, 3.53 and 4.2, within the crown's 4.5, and the height
        // through 2.7, 3.0 and 3.3: i = 5 gives radius 2.87 and height 3.3.
        const float a = float(i) * 2.399963f, r = 2.2f + 2.0f * float(i % 4) / 3;
        char dummy[16];
        // The precision of 2 pads with a zero, so the names run from "Dummy00" to "Dummy22".
        std::snprintf(dummy, sizeof dummy, "Dummy%.2d", i);
        frames.push_back(XFrame::At(dummy, {trunk.x + r * std::cos(a), trunk.y + r * std::sin(a), 2.7f + 0.3f * float(i % 3)}));
    }
    DemoModel model{name, frames};
    model.flags = 0x80011;
    // The three tree sizes share the same geometry and differ only in this factor, so a change of
    // shape affects them all.
    model.scalingFactor = scale;
    return model;
}

} // namespace

SkinnedModel Wheelchair()
{
    SkinnedModel w;
    w.name = "Wheelchair";
    // These values are indices into the bones below, used as parents and for binding boxes, so
    // both lists must keep the same order. Bone offsets add up along the parents: HandR rests at
    // (0.2, -0.27, 0.7), inside its box, because the boxes are given in model space.
    enum { Root, LeftWheel, RightWheel, Spine, Head, HeadNub, ArmR, HandR, ArmL };
    w.bones = {{"Bip01", -1, {0, 0, 0}},
               {"Bip01_L_Foot", Root, {0, 0.3f, kWheelRadius}},
               {"Bip01_R_Foot", Root, {0, -0.3f, kWheelRadius}},
               {"Bip01_Spine", Root, {-0.1f, 0, 0.55f}},
               {"Bip01_Head", Spine, {0, 0, 0.55f}},
               {"Bip01_HeadNub", Head, {0.05f, 0, 0.2f}},
               {"Bip01_R_UpperArm", Spine, {0, -0.22f, 0.45f}},
               {"Bip01_R_Finger1", ArmR, {0.3f, -0.05f, -0.3f}},
               {"Bip01_L_UpperArm", Spine, {0, 0.22f, 0.45f}}};
    // Indices into the materials below, in the same order.
    enum { Frame, Tyre, Seat, Shirt, Skin };
    w.mesh.materials = {Colour(0.7f, 0.72f, 0.75f), Colour(0.1f, 0.1f, 0.1f), Colour(0.15f, 0.2f, 0.5f),
                        Colour(0.8f, 0.35f, 0.2f), Colour(0.9f, 0.72f, 0.6f)};
    // The chair: seat, back, frame; the wheels turn with their bones.
    AddBox(&w, {-0.3f, -0.25f, 0.45f}, {0.2f, 0.25f, 0.52f}, Seat, Rigid(Root));
    AddBox(&w, {-0.32f, -0.25f, 0.52f}, {-0.27f, 0.25f, 1.0f}, Seat, Rigid(Root));
    AddBox(&w, {0.15f, -0.2f, 0.05f}, {0.3f, 0.2f, 0.1f}, Frame, Rigid(Root));
    AddBox(&w, {0.2f, -0.22f, 0.1f}, {0.24f, 0.22f, 0.45f}, Frame, Rigid(Root));
    for (int wheel : {LeftWheel, RightWheel}) {
        // The sign has to match the wheel bone's offset, or the box would swing round a point
        // outside itself.
        const float y = wheel == LeftWheel ? 0.3f : -0.3f;
        AddBox(&w, {-kWheelRadius, y - 0.02f, 0.02f}, {kWheelRadius, y + 0.02f, 2 * kWheelRadius - 0.02f}, Tyre,
               Rigid(wheel));
        // This part is 0.005 thicker than the tyre on either side, so it stands out instead of
        // vanishing inside it.
        AddBox(&w, {-0.05f, y - 0.025f, kWheelRadius - 0.25f}, {0.05f, y + 0.025f, kWheelRadius + 0.25f}, Frame,
               Rigid(wheel));
    }
    // The driver: legs on the seat, body, head and arms.
    AddBox(&w, {-0.2f, -0.18f, 0.52f}, {0.3f, 0.18f, 0.64f}, Seat, Rigid(Root));
    AddBox(&w, {0.22f, -0.18f, 0.12f}, {0.32f, 0.18f, 0.52f}, Seat, Rigid(Root));
    AddBox(&w, {-0.25f, -0.2f, 0.6f}, {-0.02f, 0.2f, 1.1f}, Shirt, Rigid(Spine));
    AddBox(&w, {-0.22f, -0.1f, 1.12f}, {-0.02f, 0.1f, 1.35f}, Skin, Rigid(Head));
    AddBox(&w, {-0.14f, -0.28f, 0.55f}, {0.06f, -0.2f, 1.05f}, Shirt, Rigid(ArmR));
    AddBox(&w, {0.06f, -0.3f, 0.62f}, {0.22f, -0.22f, 0.72f}, Skin, Rigid(HandR));
    AddBox(&w, {-0.14f, 0.2f, 0.55f}, {0.06f, 0.28f, 1.05f}, Shirt, Rigid(ArmL));
    const Vec3 pitch{0, 1, 0}, roll{1, 0, 0}, yaw{0, 0, 1};
    // The head's nub carries the driver's view: its axes turned so that the
    // first-person frame looks ahead.
    const Motion view{{0.70710678f, 0, 0.70710678f}, {180, 180}};
    // One second in ticks, 4800 by default; the sets given 2 * s last two seconds.
    const int s = w.ticksPerSecond;
    auto set = [&](const char* name, int period, std::map<std::string, Motion> motions) {
        // Puts the view on the nub in every set. An entry the caller already gave for that bone
        // would win, since emplace does not overwrite.
        motions.emplace("Bip01_HeadNub", view);
        w.sets.push_back(MakeSet(w, name, period, motions));
    };
    // Starts and ends at 0, so the push can repeat without a jump. The grab sets chain in the same
    // way: GrabStart ends with the arm at -110 and the spine at -15 degrees, where GrabLose and
    // GrabWin begin. No set names the wheel bones, which therefore keep their rest pose.
    const Motion pushArms{pitch, {0, -40, 0, -40, 0}};
    set("MoveForward", s, {{"Bip01_R_UpperArm", pushArms}, {"Bip01_L_UpperArm", pushArms}});
    set("MoveBackward", s, {{"Bip01_R_UpperArm", {pitch, {0, 40, 0, 40, 0}}}, {"Bip01_L_UpperArm", {pitch, {0, 40, 0, 40, 0}}}});
    set("RollForward", 2 * s, {{"Bip01_Head", {yaw, {0, 8, 0, -8, 0}}}});
    set("RollBackward", 2 * s, {{"Bip01_Head", {yaw, {0, -8, 0, 8, 0}}}});
    set("TurnRight", s, {{"Bip01_R_UpperArm", {pitch, {0, 30, 0}}}, {"Bip01_L_UpperArm", {pitch, {0, -30, 0}}}});
    set("TurnLeft", s, {{"Bip01_R_UpperArm", {pitch, {0, -30, 0}}}, {"Bip01_L_UpperArm", {pitch, {0, 30, 0}}}});
    set("GrabStart", s, {{"Bip01_R_UpperArm", {pitch, {0, -60, -110}}}, {"Bip01_Spine", {roll, {0, -10, -15}}}});
    set("GrabLose", s, {{"Bip01_R_UpperArm", {pitch, {-110, -60, 0}}}, {"Bip01_Spine", {roll, {-15, -10, 0}}}});
    set("GrabWin", s, {{"Bip01_R_UpperArm", {pitch, {-110, -50, 0}}}, {"Bip01_Spine", {roll, {-15, -5, 0}}}});
    return w;
}

std::vector<DemoModel> WheelchairGameModels()
{
    return {Apple("Apple", Colour(0.85f, 0.1f, 0.1f)), Apple("AppleRotten", Colour(0.45f, 0.35f, 0.12f)),
            Apple("AppleGolden", Colour(1.0f, 0.8f, 0.1f)), AppleTree("Apple Tree (large)", "AppleTreeLarge", 3.0f),
            AppleTree("Apple Tree (medium)", "AppleTreeMedium", 2.5f), AppleTree("Apple Tree (small)", "AppleTreeSmall", 2.0f)};
}

bool WriteWheelchair(const std::string& folder)
{
    // The mesh goes first, and if it fails the record that refers to it is not written.
    return WriteText(folder + "/Wheelchair.x", SkinnedXText(Wheelchair())) &&
           WriteText(folder + "/Wheelchair.amp", kRecord);
}

} // namespace meshgen
