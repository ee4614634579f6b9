/*
 * Builds solids as quads and triangles appended to a caller's mesh, so that one mesh can hold many
 * of them under different material numbers. AddBox and AddPlate hand over whole quads, while
 * AddRound lays the vertices of its side itself and leaves the flat ends to AddCap. Each face is
 * passed with an outward direction beside its corners.
 */
#include "meshgen/Shapes.h"

#include <cmath>

namespace meshgen {

void AddBox(XMesh* mesh, Vec3 n, Vec3 x, int material, float tile)
{
    // A side 3 long with a tile of 1.5 repeats its texture twice; with a tile of 0 it gets one
    // repeat whatever its size.
    auto repeat = [tile](float a, float b) { return tile > 0 ? (b - a) / tile : 1.0f; };
    const float ru = repeat(n.x, x.x), rv = repeat(n.y, x.y), rw = repeat(n.z, x.z);
    // Each side from a top corner, texture rows running down the side.
    mesh->AddQuad({n.x, n.y, x.z}, {x.x, n.y, x.z}, {x.x, n.y, n.z}, {n.x, n.y, n.z}, {0, -1, 0}, material, ru, rw);
    mesh->AddQuad({x.x, x.y, x.z}, {n.x, x.y, x.z}, {n.x, x.y, n.z}, {x.x, x.y, n.z}, {0, 1, 0}, material, ru, rw);
    mesh->AddQuad({n.x, x.y, x.z}, {n.x, n.y, x.z}, {n.x, n.y, n.z}, {n.x, x.y, n.z}, {-1, 0, 0}, material, rv, rw);
    mesh->AddQuad({x.x, n.y, x.z}, {x.x, x.y, x.z}, {x.x, x.y, n.z}, {x.x, n.y, n.z}, {1, 0, 0}, material, rv, rw);
    mesh->AddQuad({n.x, x.y, x.z}, {x.x, x.y, x.z}, {x.x, n.y, x.z}, {n.x, n.y, x.z}, {0, 0, 1}, material, ru, rv);
    mesh->AddQuad({n.x, n.y, n.z}, {x.x, n.y, n.z}, {x.x, x.y, n.z}, {n.x, x.y, n.z}, {0, 0, -1}, material, ru, rv);
}

namespace {

// Two unit vectors across the axis.
void Across(Vec3 axis, Vec3* u, Vec3* v)
{
    // The helper must not run along the axis, or the cross product would vanish. The 0.9 test
    // needs an axis of unit length: an upright (0, 0, 1) switches to the x helper.
    const Vec3 helper = std::fabs(axis.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    *u = Normalized(Cross(axis, helper));
    *v = Normalized(Cross(axis, *u));
}

void AddCap(XMesh* mesh, Vec3 centre, Vec3 outward, Vec3 u, Vec3 v, float radius, int segments, int material)
{
    // The cap has vertices of its own, since its flat normal differs from the side's normals at
    // the same rim.
    const int middle = mesh->AddVertex(centre, outward, {0.5f, 0.5f});
    const float step = 6.2831853f / float(segments);
    int first = -1, previous = -1;
    for (int i = 0; i < segments; ++i) {
        const float c = std::cos(step * float(i)), s = std::sin(step * float(i));
        const int k = mesh->AddVertex(centre + u * (c * radius) + v * (s * radius), outward,
                                      {0.5f + 0.5f * c, 0.5f - 0.5f * s});
        if (previous >= 0)
            mesh->AddFace(middle, previous, k, outward, material);
        else
            first = k;
        previous = k;
    }
    // The loop joins each rim vertex to the one before it, which leaves the gap from the last back
    // to the first.
    mesh->AddFace(middle, previous, first, outward, material);
}

} // namespace

void AddRound(XMesh* mesh, Vec3 base, Vec3 top, float baseRadius, float topRadius, int segments, int material)
{
    const Vec3 axis = Normalized(top - base);
    Vec3 u, v;
    Across(axis, &u, &v);
    const float length = std::sqrt(Dot(top - base, top - base));
    // The side leans by the change of radius along the length.
    const float lean = (baseRadius - topRadius) / (length > 0 ? length : 1);
    const float step = 6.2831853f / float(segments);
    const int start = int(mesh->positions.size());
    // One step more than segments: the last pair lies on the first but has s = 1 instead of 0, so
    // the texture does not run backwards across the last segment. 16 segments give 34 side
    // vertices.
    for (int i = 0; i <= segments; ++i) {
        const Vec3 out = u * std::cos(step * float(i)) + v * std::sin(step * float(i));
        const Vec3 normal = Normalized(out + axis * lean);
        const float s = float(i) / float(segments);
        mesh->AddVertex(base + out * baseRadius, normal, {s, 1});
        mesh->AddVertex(top + out * topRadius, normal, {s, 0});
    }
    for (int i = 0; i < segments; ++i) {
        const int b0 = start + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        const Vec3 out = mesh->normals[b0] + mesh->normals[b1];
        // A cone's top corners are all the apex: one triangle per segment.
        if (topRadius > 0) {
            mesh->AddFace(b0, t0, t1, out, material);
            mesh->AddFace(b0, t1, b1, out, material);
        } else {
            mesh->AddFace(b0, t0, b1, out, material);
        }
    }
    AddCap(mesh, base, axis * -1, u, v, baseRadius, segments, material);
    if (topRadius > 0)
        AddCap(mesh, top, axis, u, v, topRadius, segments, material);
}

void AddPlate(XMesh* mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, float thickness, int material)
{
    // Only a, b and c set the plane, so they must not lie in one line, and d is taken to lie in it
    // too.
    const Vec3 normal = Normalized(Cross(b - a, c - a));
    const Vec3 n = normal * (thickness / 2);
    const Vec3 m = n * -1;
    mesh->AddQuad(a + n, b + n, c + n, d + n, normal, material);
    mesh->AddQuad(d + m, c + m, b + m, a + m, normal * -1, material);
    const Vec3 top[4] = {a + n, b + n, c + n, d + n};
    const Vec3 bottom[4] = {a + m, b + m, c + m, d + m};
    const Vec3 centre = (a + b + c + d) * 0.25f;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // From the plate's centre to the middle of the edge, with n taken off to return to the
        // middle plane. A front edge at x = 0.25 on a plate centred at x = 0.05 gives (0.2, 0, 0).
        const Vec3 outward = (top[i] + top[j]) * 0.5f - n - centre;
        mesh->AddQuad(top[j], top[i], bottom[i], bottom[j], outward, material);
    }
}

XMesh GreyBox(const std::string& name, Vec3 min, Vec3 max)
{
    XMesh mesh;
    mesh.name = name;
    XMaterial grey;
    grey.diffuse = {0.5f, 0.5f, 0.5f, 1};
    mesh.materials = {grey};
    AddBox(&mesh, min, max, 0);
    return mesh;
}

} // namespace meshgen
