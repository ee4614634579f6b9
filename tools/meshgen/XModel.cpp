/*
 * Builds meshes and frames and turns them into the text form of X files. The Add methods append to
 * parallel arrays, one normal and texture coordinate per position and one material per face, and
 * settle the winding so that fronts face outward. The writers then walk the finished data
 * downward, from frame to meshes to lists, all appending to one string passed along by pointer.
 * The animated form puts its tick rate and sets after the plain frame text, because the animations
 * refer to frames by name.
 */
#include "meshgen/XModel.h"

#include <cmath>
#include <cstdio>

namespace meshgen {

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back unchanged instead of being divided by zero, so degenerate triangles get
// a zero normal.
Vec3 Normalized(Vec3 a)
{
    const float length = std::sqrt(Dot(a, a));
    return length > 0 ? a * (1 / length) : a;
}

// Growing the three arrays together keeps one index valid for all of them; WriteMesh relies on
// this when it reuses the faces for the normals.
int XMesh::AddVertex(Vec3 p, Vec3 n, Vec2 uv)
{
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return int(positions.size()) - 1;
}

// With left-handed coordinates and clockwise fronts, (b - a) x (c - a)
// points out of the front.
void XMesh::AddFace(int a, int b, int c, Vec3 outward, int material)
{
    const Vec3 n = Cross(positions[b] - positions[a], positions[c] - positions[a]);
    // Swapping two corners reverses the winding. Corners (0,0,0), (1,0,0), (0,1,0) give n =
    // (0,0,1); with outward (0,0,-1) the product is -1 and the face is stored as a, c, b. A
    // product of 0 keeps the given order.
    if (Dot(n, outward) < 0)
        std::swap(b, c);
    faces.push_back({a, b, c});
    faceMaterials.push_back(material);
}

void XMesh::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, int material, float repeatU, float repeatV)
{
    // The normal comes from a, b and c alone, so d has to lie in their plane, with the corners
    // listed in order round the edge.
    Vec3 n = Normalized(Cross(b - a, c - a));
    if (Dot(n, outward) < 0)
        n = n * -1;
    // Each quad gets four vertices of its own, so edges between neighbouring quads stay sharp.
    // Repeats above 1 tile the texture.
    const int i = AddVertex(a, n, {0, 0});
    AddVertex(b, n, {repeatU, 0});
    AddVertex(c, n, {repeatU, repeatV});
    AddVertex(d, n, {0, repeatV});
    // Two triangles share the diagonal from a to c. They get the corrected n, so winding and
    // stored normals agree.
    AddFace(i, i + 1, i + 2, n, material);
    AddFace(i, i + 2, i + 3, n, material);
}

// There is no outward argument: the order of the corners decides the front. AddFace compares the
// triangle with its own normal and so keeps that order.
void XMesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c, int material)
{
    const Vec3 n = Normalized(Cross(b - a, c - a));
    const int i = AddVertex(a, n, {0, 0});
    AddVertex(b, n, {1, 0});
    AddVertex(c, n, {0.5f, 1});
    AddFace(i, i + 1, i + 2, n, material);
}

// Only the translation elements 12 to 14 are set; the others keep the defaults of XFrame.
XFrame XFrame::At(const std::string& name, Vec3 translation)
{
    XFrame frame;
    frame.name = name;
    frame.matrix[12] = translation.x;
    frame.matrix[13] = translation.y;
    frame.matrix[14] = translation.z;
    return frame;
}

namespace {

// Numbers always with a decimal point, whatever the locale: the files are
// data, not text for people.
std::string Number(float f)
{
    // Room for a sign, 23 digits before the point and six after it; snprintf cuts longer text.
    // Values that round to zero at six decimals lose their size.
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", double(f));
    for (char* p = text; *p; ++p)
        if (*p == ',')
            *p = '.';
    return text;
}

void WriteMaterial(const XMaterial& m, const std::string& indent, std::string* out)
{
    *out += indent + "Material {\n" + indent + " " + Number(m.diffuse[0]) + ";" + Number(m.diffuse[1]) + ";" +
            Number(m.diffuse[2]) + ";" + Number(m.diffuse[3]) + ";;\n" + indent + " " + Number(m.power) + ";\n" +
            indent + " " + Number(m.specular[0]) + ";" + Number(m.specular[1]) + ";" + Number(m.specular[2]) +
            ";;\n" + indent + " " + Number(m.emissive[0]) + ";" + Number(m.emissive[1]) + ";" +
            Number(m.emissive[2]) + ";;\n";
    if (!m.texture.empty())
        *out += indent + " TextureFilename { \"" + m.texture + "\"; }\n";
    *out += indent + "}\n";
}

// Writes the count, then the items with a comma between them and a semicolon after the last: 4 and
// 7 become "2;", "4,", "7;". The item function adds any inner terminators itself, so a vector at
// the end of a list closes with two semicolons. An empty list is just "0;".
template <class T, class F>
void WriteList(const std::vector<T>& items, const std::string& indent, F item, std::string* out)
{
    *out += indent + std::to_string(items.size()) + ";\n";
    for (std::size_t i = 0; i < items.size(); ++i)
        *out += indent + item(items[i]) + (i + 1 < items.size() ? ",\n" : ";\n");
}

void Faces(const std::vector<std::array<int, 3>>& faces, const std::string& indent, std::string* out)
{
    WriteList(
        faces, indent,
        [](const std::array<int, 3>& f) {
            return "3;" + std::to_string(f[0]) + "," + std::to_string(f[1]) + "," + std::to_string(f[2]) + ";";
        },
        out);
}

// Every vertex takes at most four bones, every face at most twelve.
void WriteSkin(const XMesh& mesh, const std::string& in, std::string* out)
{
    *out += in + "XSkinMeshHeader {\n" + in + " 4;\n" + in + " 12;\n" + in + " " +
            std::to_string(mesh.skin.size()) + ";\n" + in + "}\n";
    // The 4 and 12 above are constants, not measured from the mesh, so the skin has to stay within
    // them.
    for (const XSkinWeights& bone : mesh.skin) {
        *out += in + "SkinWeights {\n" + in + " \"" + bone.bone + "\";\n";
        WriteList(bone.vertices, in + " ", [](int v) { return std::to_string(v); }, out);
        // The weights follow without a count of their own: the file takes it from the vertex list,
        // so both arrays must be equally long and in the same order.
        for (std::size_t i = 0; i < bone.weights.size(); ++i)
            *out += in + " " + Number(bone.weights[i]) + (i + 1 < bone.weights.size() ? ",\n" : ";\n");
        *out += in + " ";
        for (int i = 0; i < 16; ++i)
            *out += Number(bone.offset[i]) + (i < 15 ? "," : ";;\n");
        *out += in + "}\n";
    }
}

void WriteMesh(const XMesh& mesh, const std::string& indent, std::string* out)
{
    const std::string in = indent + " ";
    auto vec3 = [](const Vec3& v) { return Number(v.x) + ";" + Number(v.y) + ";" + Number(v.z) + ";"; };
    *out += indent + "Mesh " + mesh.name + " {\n";
    WriteList(mesh.positions, in, vec3, out);
    Faces(mesh.faces, in, out);
    *out += in + "MeshNormals {\n";
    WriteList(mesh.normals, in + " ", vec3, out);
    // Normals are indexed per face like positions, and since the arrays run in parallel the same
    // faces serve again.
    Faces(mesh.faces, in + " ", out);
    *out += in + "}\n" + in + "MeshTextureCoords {\n";
    WriteList(mesh.uvs, in + " ", [](const Vec2& t) { return Number(t.u) + ";" + Number(t.v) + ";"; }, out);
    *out += in + "}\n" + in + "MeshMaterialList {\n" + in + " " + std::to_string(mesh.materials.size()) + ";\n";
    // One index per face, in the order of the faces; the materials follow inline in the order
    // these indices count them.
    WriteList(mesh.faceMaterials, in + " ", [](int m) { return std::to_string(m); }, out);
    for (const XMaterial& m : mesh.materials)
        WriteMaterial(m, in + " ", out);
    *out += in + "}\n";
    // A mesh without bones gets no skin header at all.
    if (!mesh.skin.empty())
        WriteSkin(mesh, in, out);
    *out += indent + "}\n";
}

void WriteFrame(const XFrame& frame, const std::string& indent, std::string* out)
{
    *out += indent + "Frame " + frame.name + " {\n" + indent + " FrameTransformMatrix {\n" + indent + "  ";
    for (int i = 0; i < 16; ++i)
        *out += Number(frame.matrix[i]) + (i < 15 ? "," : ";;\n");
    *out += indent + " }\n";
    for (const XMesh& mesh : frame.meshes)
        WriteMesh(mesh, indent + " ", out);
    // Children are nested inside their parent's braces, which makes their matrices relative to it.
    // Each level indents by one more space.
    for (const XFrame& child : frame.children)
        WriteFrame(child, indent + " ", out);
    *out += indent + "}\n";
}

} // namespace

std::string WriteXText(const std::vector<XFrame>& roots)
{
    // The format's fixed signature, marking text with 32-bit floats; it has to be the very first
    // thing in the file.
    std::string out = "xof 0303txt 0032\n";
    for (const XFrame& frame : roots)
        WriteFrame(frame, "", &out);
    return out;
}

// Key times are whole ticks: at 4800 ticks per second, a key at 2400 lies half a second in.
std::string WriteXText(const std::vector<XFrame>& roots, const std::vector<XAnimationSet>& sets, int ticksPerSecond)
{
    std::string out = WriteXText(roots);
    out += "AnimTicksPerSecond {\n " + std::to_string(ticksPerSecond) + ";\n}\n";
    for (const XAnimationSet& set : sets) {
        out += "AnimationSet " + set.name + " {\n";
        for (const XFrameAnimation& a : set.animations) {
            out += " Animation {\n  { " + a.frame + " }\n";
            // Key type 0 is rotation, with four numbers per key, and type 2 below is position,
            // with three. An animation may have either or both, and an empty one gets no key
            // block.
            if (!a.rotations.empty()) {
                out += "  AnimationKey {\n   0;\n   " + std::to_string(a.rotations.size()) + ";\n";
                for (std::size_t i = 0; i < a.rotations.size(); ++i) {
                    const auto& [time, q] = a.rotations[i];
                    // Two semicolons close the key's values, then a comma leads to the next key or
                    // a third semicolon ends the list.
                    out += "   " + std::to_string(time) + ";4;" + Number(q[0]) + "," + Number(q[1]) + "," +
                           Number(q[2]) + "," + Number(q[3]) + (i + 1 < a.rotations.size() ? ";;,\n" : ";;;\n");
                }
                out += "  }\n";
            }
            if (!a.translations.empty()) {
                out += "  AnimationKey {\n   2;\n   " + std::to_string(a.translations.size()) + ";\n";
                for (std::size_t i = 0; i < a.translations.size(); ++i) {
                    const auto& [time, v] = a.translations[i];
                    out += "   " + std::to_string(time) + ";3;" + Number(v.x) + "," + Number(v.y) + "," +
                           Number(v.z) + (i + 1 < a.translations.size() ? ";;,\n" : ";;;\n");
                }
                out += "  }\n";
            }
            out += " }\n";
        }
        out += "}\n";
    }
    return out;
}

} // namespace meshgen
