// The forward observer's boards and the data-fusion symbols: the reference
// map, the nine-line brief (one frame a page, each page its own subset), the
// handset, and the truck and threat icons of the low-resolution view.
#include "meshgen/Models.h"

#include "meshgen/NineLinePages.h"
#include "meshgen/Shapes.h"

#include <cstdio>

namespace meshgen {
namespace {

// Not part of collisions: origin at the bottom centre, free rotation.
constexpr unsigned kPropFlags = 0x12;
// Drawn whole, not as a box, in the low-resolution view.
constexpr unsigned kLoresHighResolution = 0x2000;

XMaterial Plain(float r, float g, float b)
{
    XMaterial m;
    m.diffuse = {r, g, b, 1};
    return m;
}

// A sheet in the x-y plane, its face toward +z, 0.6 x 0.8 by 0.01 thick.
void AddSheet(XMesh* mesh, int material)
{
    AddBox(mesh, {-0.3f, -0.4f, 0}, {0.3f, 0.4f, 0.01f}, material);
}

DemoModel GrgMap()
{
    XFrame frame = XFrame::At("grgMap", {0, 0, 0});
    XMesh mesh;
    mesh.name = "grgMapMesh";
    mesh.materials = {Plain(0.55f, 0.7f, 0.45f), Plain(0.45f, 0.3f, 0.2f), Plain(0.25f, 0.4f, 0.8f),
                      Plain(0.1f, 0.1f, 0.1f)};
    AddSheet(&mesh, 0);
    // Roads, a river and the grid lines of a gridded reference map.
    AddBox(&mesh, {-0.3f, -0.05f, 0.01f}, {0.3f, -0.02f, 0.013f}, 1);
    AddBox(&mesh, {0.05f, -0.4f, 0.01f}, {0.08f, 0.4f, 0.013f}, 1);
    AddBox(&mesh, {-0.3f, 0.2f, 0.01f}, {0.3f, 0.25f, 0.012f}, 2);
    for (int i = -2; i <= 2; ++i) {
        const float x = 0.12f * float(i);
        AddBox(&mesh, {x - 0.002f, -0.4f, 0.013f}, {x + 0.002f, 0.4f, 0.014f}, 3);
        const float y = 0.16f * float(i);
        AddBox(&mesh, {-0.3f, y - 0.002f, 0.013f}, {0.3f, y + 0.002f, 0.014f}, 3);
    }
    frame.meshes.push_back(mesh);
    return {"grgMap", {frame}, 6, kPropFlags};
}

// Pages "NL000" to "NL008": frame i holds page i with material i alone, so
// that its subset is i. The page's text is its material's texture.
DemoModel NineLine()
{
    std::vector<XFrame> pages;
    for (int page = 0; page < kNineLinePages; ++page) {
        char name[8];
        std::snprintf(name, sizeof name, "NL%.3d", page);
        XFrame frame = XFrame::At(name, {0, 0, 0});
        XMesh mesh;
        mesh.name = std::string(name) + "Mesh";
        XMaterial paper = Plain(1, 1, 1);
        paper.texture = NineLinePageTexture(page);
        mesh.materials = {paper};
        AddSheet(&mesh, 0);
        frame.meshes.push_back(mesh);
        pages.push_back(frame);
    }
    return {"NineLine", pages, 6, kPropFlags};
}

DemoModel Phone()
{
    XFrame frame = XFrame::At("phone", {0, 0, 0});
    XMesh mesh;
    mesh.name = "phoneMesh";
    mesh.materials = {Plain(0.15f, 0.17f, 0.15f), Plain(0.4f, 0.45f, 0.4f)};
    AddBox(&mesh, {-0.06f, -0.2f, 0}, {0.06f, 0.2f, 0.05f}, 0);
    AddBox(&mesh, {-0.04f, -0.12f, 0.05f}, {0.04f, 0.1f, 0.055f}, 1);
    AddRound(&mesh, {0.04f, 0.2f, 0.025f}, {0.04f, 0.35f, 0.025f}, 0.01f, 0.006f, 6, 0);
    frame.meshes.push_back(mesh);
    return {"phone", {frame}, 6, kPropFlags};
}

// A blue block with an arrow pointing along +x, the way the truck drives.
DemoModel TruckIcon()
{
    XFrame frame = XFrame::At("TruckIcon", {0, 0, 0});
    XMesh mesh;
    mesh.name = "TruckIconMesh";
    mesh.materials = {Plain(0.2f, 0.4f, 1.0f), Plain(1, 1, 1)};
    AddBox(&mesh, {-4, -2, 0}, {4, 2, 1}, 0);
    AddBox(&mesh, {-3, -0.4f, 1}, {1.5f, 0.4f, 1.2f}, 1);
    AddPlate(&mesh, {1.5f, -1.2f, 1.1f}, {3.5f, -0.15f, 1.1f}, {3.5f, 0.15f, 1.1f}, {1.5f, 1.2f, 1.1f}, 0.2f, 1);
    frame.meshes.push_back(mesh);
    return {"TruckIcon", {frame}, 6, kPropFlags | kLoresHighResolution};
}

// A red diamond standing on its point.
DemoModel ThreatBomb()
{
    XFrame frame = XFrame::At("threatBomb", {0, 0, 0});
    XMesh mesh;
    mesh.name = "threatBombMesh";
    mesh.materials = {Plain(1, 0.15f, 0.1f)};
    AddRound(&mesh, {0, 0, 3}, {0, 0, 0}, 3, 0, 4, 0);
    AddRound(&mesh, {0, 0, 3}, {0, 0, 6}, 3, 0, 4, 0);
    frame.meshes.push_back(mesh);
    return {"threatBomb", {frame}, 6, kPropFlags | kLoresHighResolution};
}

} // namespace

std::vector<DemoModel> ObserverModels() { return {GrgMap(), NineLine(), Phone(), TruckIcon(), ThreatBomb()}; }

} // namespace meshgen
