#include "meshgen/Models.h"

#include "meshgen/Shapes.h"

#include <cstdio>

namespace meshgen {
namespace {

XMaterial Colour(float r, float g, float b, const std::string& texture = "", float specular = 0)
{
    XMaterial m;
    m.diffuse = {r, g, b, 1};
    m.texture = texture;
    if (specular > 0) {
        m.power = 20;
        m.specular = {specular, specular, specular};
    }
    return m;
}

XMesh Mesh(const std::string& name, std::vector<XMaterial> materials)
{
    XMesh mesh;
    mesh.name = name;
    mesh.materials = std::move(materials);
    return mesh;
}

DemoModel Crate()
{
    XFrame frame = XFrame::At("Crate", {0, 0, 0});
    XMesh mesh = Mesh("CrateMesh", {Colour(1, 1, 1, "Crate.png")});
    AddBox(&mesh, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}, 0);
    frame.meshes.push_back(mesh);
    DemoModel model{"Crate", {frame}};
    model.flags = kDefaultRecordFlags | kCastsShadowFlag;
    return model;
}

// A small fixed-wing aircraft: fuselage, straight wing, tailplane, fin and a
// pusher propeller hub; 2.4 m long, 3 m span.
DemoModel DroneAircraft()
{
    XFrame frame = XFrame::At("DroneAircraft", {0, 0, 0});
    XMesh body = Mesh("DroneBody", {Colour(1, 1, 1, "DroneSkin.png", 0.4f), Colour(0.15f, 0.15f, 0.18f)});
    AddBox(&body, {-1.0f, -0.15f, -0.15f}, {0.9f, 0.15f, 0.15f}, 0);
    AddRound(&body, {0.9f, 0, 0}, {1.3f, 0, 0}, 0.15f, 0.0f, 12, 0);
    AddPlate(&body, {0.25f, -1.5f, 0.1f}, {0.25f, 1.5f, 0.1f}, {-0.15f, 1.5f, 0.1f}, {-0.15f, -1.5f, 0.1f}, 0.04f, 0);
    AddPlate(&body, {-0.8f, -0.6f, 0.05f}, {-0.8f, 0.6f, 0.05f}, {-1.05f, 0.6f, 0.05f}, {-1.05f, -0.6f, 0.05f}, 0.03f,
             0);
    AddPlate(&body, {-0.8f, 0, 0.15f}, {-0.95f, 0, 0.6f}, {-1.1f, 0, 0.6f}, {-1.05f, 0, 0.15f}, 0.03f, 0);
    AddRound(&body, {-1.0f, 0, 0}, {-1.12f, 0, 0}, 0.08f, 0.04f, 8, 1);
    frame.meshes.push_back(body);
    return {"DroneAircraft", {frame}};
}

// A wheel frame at each corner with a hub frame inside it holding the tyre.
XFrame Wheel(const std::string& corner, Vec3 at)
{
    XFrame wheel = XFrame::At("Wheel_" + corner, at);
    XFrame hub = XFrame::At("Hub_" + corner, {0, 0, 0});
    // A highlight of their own: the muddy truck's shader lights every
    // surface with one, which without a power would be plain white.
    XMesh tyre = Mesh("Tyre_" + corner, {Colour(1, 1, 1, "Rubber.png", 0.1f), Colour(0.6f, 0.6f, 0.6f, "", 0.3f)});
    AddRound(&tyre, {0, -0.12f, 0}, {0, 0.12f, 0}, 0.56f, 0.56f, 16, 0);
    AddRound(&tyre, {0, -0.13f, 0}, {0, 0.13f, 0}, 0.25f, 0.25f, 8, 1);
    hub.meshes.push_back(tyre);
    wheel.children.push_back(hub);
    return wheel;
}

// Multiplies every position below a frame by s: its meshes' vertices and its
// children's offsets (normals keep their direction).
void ScaleFrame(XFrame* frame, float s)
{
    for (int axis = 12; axis < 15; ++axis)
        frame->matrix[size_t(axis)] *= s;
    for (XMesh& mesh : frame->meshes)
        for (Vec3& p : mesh.positions)
            p = p * s;
    for (XFrame& child : frame->children)
        ScaleFrame(&child, s);
}

// The vehicle code places the exhaust pipes and the headlight at fixed points
// of the model, in units of about 1/16 m; the truck is modelled in those
// units and scaled back to metres by its record.
constexpr float kTruckUnitsPerMetre = 16;

// The truck's body alone: cab, windscreen, chassis, bed sides and tailgate.
XMesh TruckBody()
{
    XMesh body = Mesh("TruckBody", {Colour(1, 1, 1, "Olive.png", 0.2f), Colour(0.2f, 0.25f, 0.3f, "", 0.8f)});
    AddBox(&body, {1.4f, -1.2f, 0.7f}, {3.0f, 1.2f, 2.6f}, 0);     // cab
    AddBox(&body, {2.9f, -1.0f, 1.7f}, {3.02f, 1.0f, 2.4f}, 1);    // windscreen
    AddBox(&body, {-3.0f, -1.2f, 0.7f}, {1.3f, 1.2f, 1.1f}, 0);    // chassis and bed floor
    AddBox(&body, {-3.0f, -1.2f, 1.1f}, {1.3f, -1.1f, 2.8f}, 0);   // sides
    AddBox(&body, {-3.0f, 1.1f, 1.1f}, {1.3f, 1.2f, 2.8f}, 0);
    AddBox(&body, {-3.0f, -1.1f, 1.1f}, {-2.9f, 1.1f, 2.8f}, 0);   // tailgate
    return body;
}

// A 6 m cargo truck; its wheels sit where the default driving dynamics put
// them for its box.
DemoModel Truck()
{
    XFrame frame = XFrame::At("Truck", {0, 0, 0});
    frame.meshes.push_back(TruckBody());
    frame.children.push_back(Wheel("FL", {2.25f, -1.08f, 0.56f}));
    frame.children.push_back(Wheel("FR", {2.25f, 1.08f, 0.56f}));
    frame.children.push_back(Wheel("RL", {-2.25f, -1.08f, 0.56f}));
    frame.children.push_back(Wheel("RR", {-2.25f, 1.08f, 0.56f}));
    ScaleFrame(&frame, kTruckUnitsPerMetre);
    DemoModel model{"Truck", {frame}};
    model.recordClass = 13;
    // Specular lighting with mud: the driven truck gets muddy; it has an
    // exhaust and headlights, and casts a stencil shadow.
    model.flags = kDefaultRecordFlags | 0x200 | 0x20000 | 0x40000 | kCastsShadowFlag;
    model.scalingFactor = 1 / kTruckUnitsPerMetre;
    return model;
}

// The convoy truck: the body without wheels, which are objects of their own
// placed at the four hub frames; the ground reference under the body and a
// headlight at the front of the cab. Left is -y.
DemoModel ConvoyTruck()
{
    XFrame frame = XFrame::At("ConvoyTruck", {0, 0, 0});
    frame.meshes.push_back(TruckBody());
    frame.children.push_back(XFrame::At("GroundReference", {0, 0, 0}));
    frame.children.push_back(XFrame::At("Headlight", {3.05f, 0, 1.4f}));
    frame.children.push_back(XFrame::At("LeftFrontHub", {2.25f, -1.08f, 0.56f}));
    frame.children.push_back(XFrame::At("RightFrontHub", {2.25f, 1.08f, 0.56f}));
    frame.children.push_back(XFrame::At("LeftRearHub", {-2.25f, -1.08f, 0.56f}));
    frame.children.push_back(XFrame::At("RightRearHub", {-2.25f, 1.08f, 0.56f}));
    DemoModel model{"ConvoyTruck", {frame}};
    model.recordClass = 20;
    // Native origin, so that the frames stay where they were modelled;
    // free rotation; carried along its route, it takes part in no
    // collisions.
    model.flags = 0x11;
    return model;
}

// The convoy trucks' shared wheel: 1 unit across along x, its axle along y.
DemoModel ConvoyVehicleWheel()
{
    XFrame frame = XFrame::At("ConvoyVehicleWheel", {0, 0, 0});
    XMesh tyre = Mesh("ConvoyTyre", {Colour(1, 1, 1, "Rubber.png", 0.1f), Colour(0.6f, 0.6f, 0.6f, "", 0.3f)});
    AddRound(&tyre, {0, -0.12f, 0}, {0, 0.12f, 0}, 0.5f, 0.5f, 16, 0);
    AddRound(&tyre, {0, -0.13f, 0}, {0, 0.13f, 0}, 0.22f, 0.22f, 8, 1);
    frame.meshes.push_back(tyre);
    DemoModel model{"ConvoyVehicleWheel", {frame}};
    // Native origin: centred on its hub.
    model.flags = 0x11;
    return model;
}

// An air-to-ground missile: body, nose cone, four fins; 2.5 m long.
DemoModel Missile()
{
    XFrame frame = XFrame::At("MaverickMissile", {0, 0, 0});
    XMesh mesh = Mesh("MissileBody", {Colour(0.85f, 0.85f, 0.8f, "", 0.5f), Colour(0.2f, 0.2f, 0.2f)});
    AddRound(&mesh, {-1.25f, 0, 0}, {0.9f, 0, 0}, 0.15f, 0.15f, 16, 0);
    AddRound(&mesh, {0.9f, 0, 0}, {1.25f, 0, 0}, 0.15f, 0.0f, 16, 1);
    for (int side = -1; side <= 1; side += 2) {
        const float s = float(side);
        AddPlate(&mesh, {-0.8f, 0, 0.14f * s}, {-1.1f, 0, 0.45f * s}, {-1.25f, 0, 0.45f * s},
                 {-1.25f, 0, 0.14f * s}, 0.02f, 1);
        AddPlate(&mesh, {-0.8f, 0.14f * s, 0}, {-1.1f, 0.45f * s, 0}, {-1.25f, 0.45f * s, 0},
                 {-1.25f, 0.14f * s, 0}, 0.02f, 1);
    }
    frame.meshes.push_back(mesh);
    return {"MaverickMissile", {frame}};
}

// Debris: a whole brick and a broken half.
DemoModel Brick(const std::string& name, float length)
{
    XFrame frame = XFrame::At(name, {0, 0, 0});
    XMesh mesh = Mesh(name + "Mesh", {Colour(1, 1, 1, "Brick.png")});
    AddBox(&mesh, {-length / 2, -0.1f, 0}, {length / 2, 0.1f, 0.13f}, 0);
    frame.meshes.push_back(mesh);
    return {name, {frame}};
}

// The strike target: a flat-roofed mud-brick hut with a doorway, and a
// "Target" frame at its heart for guided missiles to aim at. It collides
// and is destroyed by a missile's hit.
DemoModel Hideout()
{
    XFrame frame = XFrame::At("Hideout_00", {0, 0, 0});
    XMesh mesh = Mesh("HideoutMesh", {Colour(0.62f, 0.5f, 0.36f), Colour(0.45f, 0.36f, 0.26f), Colour(0.08f, 0.07f, 0.06f)});
    AddBox(&mesh, {-1.5f, -1.25f, 0}, {1.5f, 1.25f, 1.5f}, 0);
    AddBox(&mesh, {-1.6f, -1.35f, 1.5f}, {1.6f, 1.35f, 1.65f}, 1);
    AddBox(&mesh, {1.5f, -0.35f, 0}, {1.52f, 0.35f, 1.1f}, 2);
    frame.meshes.push_back(mesh);
    frame.children.push_back(XFrame::At("Target", {0, 0, 0.75f}));
    DemoModel model{"Hideout_00", {frame}};
    // Bottom-centre origin, locked to the terrain, collides, reacts, takes
    // damage, shows on the scene schema and casts a shadow.
    model.flags = 0x2 | 0x40 | 0x4000 | 0x80000 | 0x100000 | 0x200000 | kCastsShadowFlag;
    return model;
}

DemoModel Barrel()
{
    XFrame frame = XFrame::At("Barrel", {0, 0, 0});
    XMesh mesh = Mesh("BarrelMesh", {Colour(1, 1, 1, "Barrel.png", 0.3f)});
    AddRound(&mesh, {0, 0, 0}, {0, 0, 0.9f}, 0.3f, 0.3f, 16, 0);
    frame.meshes.push_back(mesh);
    DemoModel model{"Barrel", {frame}};
    model.flags = kDefaultRecordFlags | kCastsShadowFlag;
    return model;
}

DemoModel Tree()
{
    XFrame frame = XFrame::At("Tree", {0, 0, 0});
    XMesh mesh = Mesh("TreeMesh", {Colour(0.35f, 0.22f, 0.12f), Colour(1, 1, 1, "Leaves.png")});
    AddRound(&mesh, {0, 0, 0}, {0, 0, 1.5f}, 0.2f, 0.15f, 8, 0);
    AddRound(&mesh, {0, 0, 1.2f}, {0, 0, 6.0f}, 1.6f, 0.0f, 12, 1);
    frame.meshes.push_back(mesh);
    return {"Tree", {frame}};
}

DemoModel Barrier()
{
    XFrame frame = XFrame::At("Barrier", {0, 0, 0});
    XMesh mesh = Mesh("BarrierMesh", {Colour(1, 1, 1, "Stripes.png"), Colour(0.3f, 0.3f, 0.3f)});
    AddBox(&mesh, {-1.5f, -0.05f, 0.7f}, {1.5f, 0.05f, 1.0f}, 0);
    AddBox(&mesh, {-1.3f, -0.05f, 0}, {-1.2f, 0.05f, 0.7f}, 1);
    AddBox(&mesh, {1.2f, -0.05f, 0}, {1.3f, 0.05f, 0.7f}, 1);
    frame.meshes.push_back(mesh);
    DemoModel model{"Barrier", {frame}};
    // Terrain-coloured: on a layered terrain it takes the ground's colours.
    model.flags = kDefaultRecordFlags | 0x10000;
    return model;
}

} // namespace

std::vector<DemoModel> DemoModels()
{
    std::vector<DemoModel> models = {Crate(),  DroneAircraft(), Truck(),   Missile(), Brick("Brick0", 0.4f), Brick("Brick1", 0.2f),
            Barrel(), Tree(),          Barrier(), ConvoyTruck(), ConvoyVehicleWheel(), Hideout()};
    for (DemoModel& model : ObserverModels())
        models.push_back(std::move(model));
    return models;
}

std::vector<DemoRecord> DemoExtraRecords()
{
    // The driven convoy vehicle is the truck under the full driving physics.
    return {{"ParkedTruck", "Truck.x", 6, 1 / kTruckUnitsPerMetre, kDefaultRecordFlags | kCastsShadowFlag},
            {"DrivenTruck", "Truck.x", 26, 1 / kTruckUnitsPerMetre, kDefaultRecordFlags | kCastsShadowFlag},
            // The close-air-support strike aircraft, a larger airframe.
            {"StrikeAircraft", "DroneAircraft.x", 17, 3.0f},
            // Two more ground vehicles, so the race field has three bots.
            {"RacerTruck", "Truck.x", 13, 1 / kTruckUnitsPerMetre, kDefaultRecordFlags | 0x200 | kCastsShadowFlag},
            {"RallyTruck", "Truck.x", 13, 1 / kTruckUnitsPerMetre, kDefaultRecordFlags | 0x200 | kCastsShadowFlag}};
}

namespace {

std::string FlagsText(unsigned flags)
{
    return flags == kDefaultRecordFlags ? "" : "\" Flags=\"" + std::to_string(flags);
}

std::string ScalingText(float scalingFactor)
{
    if (scalingFactor == 1)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "\" ScalingFactor=\"%g", double(scalingFactor));
    return text;
}

} // namespace

std::string RecordText(const DemoRecord& record)
{
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<MeshProperties File=\"" + record.xFile +
           "\" Class=\"" + std::to_string(record.recordClass) + FlagsText(record.flags) +
           ScalingText(record.scalingFactor) + "\"/>\n";
}

std::string RecordText(const DemoModel& model)
{
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<MeshProperties File=\"" + model.meshName +
           ".x\" Class=\"" + std::to_string(model.recordClass) + FlagsText(model.flags) +
           ScalingText(model.scalingFactor) + "\"/>\n";
}

} // namespace meshgen
