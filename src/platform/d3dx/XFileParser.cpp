/*
 * Reads the tokens of an X file by recursive descent into a scene of frames, meshes, materials and
 * animation sets. Parse hands top-level names to ParseTopLevel; below that, ParseBody runs through
 * the inside of a braced object and calls back for its children, with ParseFrameBody and
 * ParseChild recursing through nested frames. A mesh is collected whole as a FileMesh before
 * AddMesh splits it into the frame. Materials, ticks and animation sets gather in members and move
 * into the scene at the end, so a parser serves one Parse. A refusal returns false up the whole
 * chain.
 */
#include "platform/d3dx/XFileParser.h"

#include <cmath>

namespace platform::d3dx {
namespace {

// Frames nested deeper than this are taken for a damaged file.
constexpr int kMaxFrameDepth = 64;

D3DMATERIAL9 DefaultMaterial()
{
    D3DMATERIAL9 m{};
    m.Diffuse = {1, 1, 1, 1};
    m.Ambient = {0, 0, 0, 1};
    return m;
}

} // namespace

bool XFileParser::NextNumber(double* value)
{
    // Separators before a value are skipped in any number, so text with its semicolons and commas
    // and binary lists without them read alike.
    XToken token = m_lexer.Next();
    while (token == XToken::Separator)
        token = m_lexer.Next();
    if (token != XToken::Number)
        return false;
    *value = m_lexer.Number();
    return true;
}

bool XFileParser::NextFloat(float* value)
{
    double d = 0;
    // A binary file can hold NaN or infinity, which is kept out of positions, matrices and colours
    // here.
    if (!NextNumber(&d) || !std::isfinite(d))
        return false;
    *value = float(d);
    return true;
}

// A count can never be more than the values left in the file.
bool XFileParser::NextCount(std::uint32_t* value)
{
    double d = 0;
    // Callers size their vectors by the count before reading the items, so an absurd one has to
    // fail here. NaN is refused too, as it differs from its own floor.
    if (!NextNumber(&d) || d < 0 || d != std::floor(d) || d > double(m_lexer.Remaining()))
        return false;
    *value = std::uint32_t(d);
    return true;
}

// A value such as a key's time, which says nothing of the data to come.
bool XFileParser::NextInteger(std::uint32_t* value)
{
    double d = 0;
    if (!NextNumber(&d) || d < 0 || d != std::floor(d) || d > 4294967295.0)
        return false;
    *value = std::uint32_t(d);
    return true;
}

// An index into a list read before it: held to that list only, as the last
// face of a mesh at the end of a file may well name a vertex whose number
// is larger than what is left of the file.
bool XFileParser::NextIndex(std::uint32_t* value, std::size_t listSize)
{
    return NextInteger(value) && *value < listSize;
}

// After the object's type: an optional name, an optional identifier, the brace.
bool XFileParser::OpenObject(std::string* name)
{
    if (name)
        name->clear();
    // Name and identifier are optional, so each is peeked at before it is taken. The name is
    // copied before the next Peek, which may overwrite the lexer's text.
    if (m_lexer.Peek() == XToken::Name) {
        m_lexer.Next();
        if (name)
            *name = m_lexer.Text();
    }
    if (m_lexer.Peek() == XToken::Guid)
        m_lexer.Next();
    return m_lexer.Next() == XToken::OpenBrace;
}

// Expects the opening brace to be read already and takes the closing one itself. The word given to
// onChild is the lexer's own text, so a callback must compare it before reading further.
bool XFileParser::ParseBody(const std::function<bool(const std::string&)>& onChild,
    const std::function<bool()>& onReference)
{
    for (XToken token = m_lexer.Peek(); token != XToken::CloseBrace; token = m_lexer.Peek()) {
        if (token == XToken::Separator) {
            m_lexer.Next();
            continue;
        }
        if (token == XToken::OpenBrace && onReference) {
            if (!onReference())
                return false;
            continue;
        }
        // Also leaves the loop at the end of the data or at an error, neither of which is a name.
        if (token != XToken::Name)
            return false;
        m_lexer.Next();
        if (!onChild(m_lexer.Text()))
            return false;
    }
    m_lexer.Next();
    return true;
}

bool XFileParser::SkipObject()
{
    if (!OpenObject(nullptr))
        return false;
    // Counts braces rather than recursing, so deep nesting costs no stack: { { } } goes 1, 2, 1,
    // 0.
    for (int depth = 1; depth > 0;) {
        switch (m_lexer.Next()) {
        case XToken::OpenBrace:
            ++depth;
            break;
        case XToken::CloseBrace:
            --depth;
            break;
        case XToken::End:
        case XToken::Error:
            return false;
        default:
            break;
        }
    }
    return true;
}

bool XFileParser::CloseObject()
{
    // Trailing separators are fine, but anything else before the brace fails, so objects closed
    // here may hold no children.
    XToken token = m_lexer.Next();
    while (token == XToken::Separator)
        token = m_lexer.Next();
    return token == XToken::CloseBrace;
}

bool XFileParser::ParseMatrix(D3DXMATRIX* matrix)
{
    if (!OpenObject(nullptr))
        return false;
    // D3DXMATRIX holds its 16 floats in one run, row by row from _11, and the file's order is
    // kept.
    for (int i = 0; i < 16; ++i)
        if (!NextFloat(&(&matrix->_11)[i]))
            return false;
    return CloseObject();
}

bool XFileParser::NextString(std::string* text)
{
    XToken token = m_lexer.Next();
    while (token == XToken::Separator)
        token = m_lexer.Next();
    if (token != XToken::String)
        return false;
    *text = m_lexer.Text();
    return true;
}

bool XFileParser::ParseTextureFilename(std::string* name)
{
    return OpenObject(nullptr) && NextString(name) && CloseObject();
}

bool XFileParser::ParseMaterial(XFileMaterial* material)
{
    std::string name;
    if (!OpenObject(&name))
        return false;
    D3DMATERIAL9& m = material->material;
    m = D3DMATERIAL9{};
    // The two tables give the order of reading: diffuse with alpha, then power, then specular and
    // emissive without.
    float* diffuse[4] = {&m.Diffuse.r, &m.Diffuse.g, &m.Diffuse.b, &m.Diffuse.a};
    float* others[7] = {&m.Power, &m.Specular.r, &m.Specular.g, &m.Specular.b,
                        &m.Emissive.r, &m.Emissive.g, &m.Emissive.b};
    for (float* f : diffuse)
        if (!NextFloat(f))
            return false;
    for (float* f : others)
        if (!NextFloat(f))
            return false;
    // The file's specular and emissive colours have no alpha of their own.
    m.Specular.a = m.Emissive.a = 1;
    m.Ambient = {0, 0, 0, 1};
    const bool ok = ParseBody([&](const std::string& word) {
        return word == "TextureFilename" ? ParseTextureFilename(&material->textureFileName) : SkipObject();
    });
    if (!ok)
        return false;
    // Stored after the body so that the copy includes the texture's name. A later material of the
    // same name replaces the earlier one.
    if (!name.empty())
        m_namedMaterials[name] = *material;
    return true;
}

// { Name }, { <identifier> } or both: an object declared elsewhere.
bool XFileParser::ParseReference(std::string* name)
{
    m_lexer.Next();
    name->clear();
    if (m_lexer.Peek() == XToken::Name) {
        m_lexer.Next();
        *name = m_lexer.Text();
    }
    // With an identifier alone the name stays empty; ParseMaterialReference then finds nothing and
    // fails, while ParseAnimationSet drops the animation.
    if (m_lexer.Peek() == XToken::Guid)
        m_lexer.Next();
    return m_lexer.Next() == XToken::CloseBrace;
}

// A material declared earlier.
bool XFileParser::ParseMaterialReference(XFileMaterial* material)
{
    std::string name;
    if (!ParseReference(&name))
        return false;
    const auto found = m_namedMaterials.find(name);
    if (found == m_namedMaterials.end())
        return false;
    *material = found->second;
    return true;
}

bool XFileParser::ParseMaterialList(FileMesh* mesh)
{
    std::uint32_t materials = 0, faces = 0;
    if (!OpenObject(nullptr) || !NextCount(&materials) || !NextCount(&faces))
        return false;
    // The indices are held to the declared number of materials, which are read only later; the
    // size check at the end makes sure that many exist.
    mesh->faceMaterials.resize(faces);
    for (std::uint32_t& index : mesh->faceMaterials)
        if (!NextIndex(&index, materials))
            return false;
    mesh->materials.clear();
    const bool ok = ParseBody(
        [&](const std::string& word) {
            if (word != "Material")
                return SkipObject();
            XFileMaterial material;
            if (!ParseMaterial(&material))
                return false;
            mesh->materials.push_back(material);
            return true;
        },
        [&] {
            XFileMaterial material;
            if (!ParseMaterialReference(&material))
                return false;
            mesh->materials.push_back(material);
            return true;
        });
    if (!ok)
        return false;
    // Materials beyond the count are not used by any face.
    if (mesh->materials.size() < materials)
        return false;
    mesh->materials.resize(materials);
    return true;
}

// Used for both the corners' positions and their normals; limit is the size of the list the
// indices point into.
bool XFileParser::ParseFaces(std::vector<std::vector<std::uint32_t>>* faces, std::size_t limit)
{
    std::uint32_t count = 0;
    if (!NextCount(&count))
        return false;
    faces->resize(count);
    for (auto& face : *faces) {
        std::uint32_t corners = 0;
        if (!NextCount(&corners))
            return false;
        face.resize(corners);
        for (std::uint32_t& index : face)
            if (!NextIndex(&index, limit))
                return false;
    }
    return true;
}

bool XFileParser::ParseNormals(FileMesh* mesh)
{
    std::uint32_t count = 0;
    if (!OpenObject(nullptr) || !NextCount(&count))
        return false;
    mesh->normals.resize(count);
    for (D3DXVECTOR3& n : mesh->normals)
        if (!NextFloat(&n.x) || !NextFloat(&n.y) || !NextFloat(&n.z))
            return false;
    return ParseFaces(&mesh->normalFaces, count) && CloseObject();
}

bool XFileParser::ParseTexCoords(FileMesh* mesh)
{
    std::uint32_t count = 0;
    if (!OpenObject(nullptr) || !NextCount(&count))
        return false;
    mesh->texCoords.resize(count);
    for (D3DXVECTOR2& t : mesh->texCoords)
        if (!NextFloat(&t.x) || !NextFloat(&t.y))
            return false;
    return CloseObject();
}

bool XFileParser::ParseColors(FileMesh* mesh)
{
    std::uint32_t count = 0;
    if (!OpenObject(nullptr) || !NextCount(&count))
        return false;
    // Colours are listed by vertex index, so a vertex the list leaves out stays opaque white, and
    // a later entry for the same one wins.
    mesh->colors.assign(mesh->positions.size(), 0xFFFFFFFF);
    // Clamps to 0 to 255 and rounds: 0.5 gives 127.5 + 0.5, so 128. The D3DCOLOR result keeps the
    // shift by 24 unsigned.
    auto byte = [](float f) { return D3DCOLOR(f <= 0 ? 0 : f >= 1 ? 255 : int(f * 255.0f + 0.5f)); };
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        float r, g, b, a;
        if (!NextIndex(&index, mesh->positions.size()) || !NextFloat(&r) || !NextFloat(&g) ||
            !NextFloat(&b) || !NextFloat(&a))
            return false;
        mesh->colors[index] = byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
    }
    return CloseObject();
}

// Positions come first because ParseColors and ParseSkinWeights, called from the body, check their
// indices against them.
bool XFileParser::ParseMesh(FileMesh* mesh)
{
    std::uint32_t count = 0;
    if (!OpenObject(&mesh->name) || !NextCount(&count))
        return false;
    mesh->positions.resize(count);
    for (D3DXVECTOR3& p : mesh->positions)
        if (!NextFloat(&p.x) || !NextFloat(&p.y) || !NextFloat(&p.z))
            return false;
    if (!ParseFaces(&mesh->faces, count))
        return false;
    return ParseBody([&](const std::string& word) {
        if (word == "MeshNormals")
            return ParseNormals(mesh);
        if (word == "MeshTextureCoords")
            return ParseTexCoords(mesh);
        if (word == "MeshVertexColors")
            return ParseColors(mesh);
        if (word == "MeshMaterialList")
            return ParseMaterialList(mesh);
        if (word == "SkinWeights")
            return ParseSkinWeights(mesh);
        return SkipObject();
    });
}

bool XFileParser::ParseChild(const std::string& word, XFileFrame* frame, int depth)
{
    if (word == "Frame") {
        // The frame lives on the heap, so its address survives the move into children;
        // m_unmaterialled keeps such addresses for GiveDefaultMaterials.
        auto child = std::make_unique<XFileFrame>();
        D3DXMatrixIdentity(&child->transform);
        if (!OpenObject(&child->name) || !ParseFrameBody(child.get(), depth + 1))
            return false;
        frame->children.push_back(std::move(child));
        return true;
    }
    if (word == "Mesh") {
        FileMesh mesh;
        return ParseMesh(&mesh) && AddMesh(mesh, frame);
    }
    if (word == "FrameTransformMatrix")
        return ParseMatrix(&frame->transform);
    return SkipObject();
}

bool XFileParser::ParseFrameBody(XFileFrame* frame, int depth)
{
    // Each level is a round of recursion, so the depth is limited: top-level frames are at 1, and
    // the 65th inside one another is refused.
    if (depth > kMaxFrameDepth)
        return false;
    return ParseBody([&](const std::string& word) { return ParseChild(word, frame, depth); });
}

bool XFileParser::ParseTopLevel(const std::string& word, XFileFrame* root)
{
    if (word == "template")
        return SkipObject();
    if (word == "Material") {
        // The object itself is dropped; what counts is that ParseMaterial files it under its name
        // for later references.
        XFileMaterial unused;
        return ParseMaterial(&unused);
    }
    if (word == "AnimTicksPerSecond")
        return ParseTicksPerSecond(&m_ticksPerSecond);
    if (word == "AnimationSet")
        return ParseAnimationSet(&m_animationSets);
    return ParseChild(word, root, 0);
}

bool XFileParser::Parse(XFileScene* scene)
{
    *scene = XFileScene();
    auto root = std::make_unique<XFileFrame>();
    D3DXMatrixIdentity(&root->transform);
    for (XToken token = m_lexer.Next(); token != XToken::End; token = m_lexer.Next()) {
        if (token == XToken::Separator)
            continue;
        if (token != XToken::Name || !ParseTopLevel(m_lexer.Text(), root.get()))
            return false;
    }
    // Must wait for the last mesh, as a material may turn up after a mesh without one, and must
    // come before m_materials is moved out.
    GiveDefaultMaterials();
    // A file of one frame has that frame for its root.
    if (root->meshes.empty() && root->children.size() == 1)
        root = std::move(root->children.front());
    scene->materials = std::move(m_materials);
    scene->root = std::move(root);
    scene->animationSets = std::move(m_animationSets);
    scene->ticksPerSecond = m_ticksPerSecond;
    return true;
}

// Where some meshes name materials, one that names none gets a plain white
// one of its own; where none do, the file has no materials at all.
void XFileParser::GiveDefaultMaterials()
{
    if (!m_anyMaterials)
        return;
    for (const auto& [frame, index] : m_unmaterialled) {
        // Replaces the number AddMesh gave for want of a material; the size before the push is the
        // new entry's index.
        frame->meshes[index].material = std::uint32_t(m_materials.size());
        m_materials.push_back({DefaultMaterial(), {}});
    }
}

} // namespace platform::d3dx
