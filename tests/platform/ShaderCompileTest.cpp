// Shaders of ours from GLSL text: what the compiler accepts for a stage,
// what its constant table declares, and the device refusing code of the
// other stage.
#include "NullDevice.h"

#include "platform/gfx/effects/D3DXShader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Holds the references a compile hands back and releases them when it goes out of scope, so a test
// stopped by a failed ASSERT still gives them up. Fill each one only once and never copy it: a
// second compile would overwrite the pointers unreleased, and a copy would release them twice.
struct Compiled {
    // Has no value until Compile sets it.
    HRESULT hr;
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    ID3DXConstantTable* table = nullptr;

    ~Compiled()
    {
        // The casts give the list one element type. Some pointers stay null after every compile:
        // code and table on failure, errors on success.
        for (platform::gfx::RefCounted* p : {static_cast<platform::gfx::RefCounted*>(code),
                 static_cast<platform::gfx::RefCounted*>(errors), static_cast<platform::gfx::RefCounted*>(table)})
            if (p)
                p->Release();
    }
};

void Compile(Compiled& c, const char* text, const char* entry, const char* profile)
{
    c.hr = D3DXCompileShader(text, UINT(std::strlen(text)), nullptr, nullptr, entry, profile, 0, &c.code, &c.errors,
        &c.table);
}

// The second and third rows share their text and differ only in the profile, so the refusal comes
// from the stage alone. The braces row opens two and closes one.
TEST(ShaderCompileTest, theProfileNamesTheStageAndTheEntryMustBeThere)
{
    struct Case {
        const char* name;
        const char* text;
        const char* entry;
        const char* profile;
        bool ok;
    } cases[] = {
        {"vertex", "uniform mat4 m; void Main() { SetClipPosition(m * inPosition); }", "Main", "vs_1_1", true},
        {"pixel", "vec4 Main() { return vec4(1.0); }", "Main", "ps_2_0", true},
        {"a pixel entry under a vertex profile", "vec4 Main() { return vec4(1.0); }", "Main", "vs_1_1", false},
        {"another entry name", "void Other() { }", "Main", "vs_1_1", false},
        {"an unknown profile", "void Main() { }", "Main", "gs_4_0", false},
        {"unbalanced braces", "void Main() { if (true) { }", "Main", "vs_1_1", false},
        {"a uniform type we do not bind", "uniform mat3 m; void Main() { }", "Main", "vs_1_1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh holder for each row, released before the next row compiles.
        Compiled out;
        Compile(out, c.text, c.entry, c.profile);
        EXPECT_EQ(c.ok, SUCCEEDED(out.hr));
        EXPECT_EQ(c.ok, out.code != nullptr);
        EXPECT_EQ(c.ok, out.table != nullptr);
        EXPECT_EQ(!c.ok, out.errors != nullptr) << "a failure says why";
    }
}

TEST(ShaderCompileTest, tablesTakeTheDeclaredNamesAndDevicesTheirOwnStagesCode)
{
    // Declared first, so it is destroyed last, after both compiles have released their objects.
    nulltest::NullDevice device;
    Compiled vs, ps;
    Compile(vs, "uniform mat4 matWorld; uniform vec4 colour = vec4(1.0); void VS() { }", "VS", "vs_1_1");
    Compile(ps, "vec4 PS() { return vec4(1.0); }", "PS", "ps_1_1");
    // ASSERT, because the tables and code are dereferenced below.
    ASSERT_EQ(D3D_OK, vs.hr);
    ASSERT_EQ(D3D_OK, ps.hr);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(D3D_OK, vs.table->SetMatrix(device.Get(), "matWorld", &identity));
    const D3DXVECTOR4 v(1, 2, 3, 4);
    EXPECT_EQ(D3D_OK, vs.table->SetVector(device.Get(), "colour", &v));
    EXPECT_EQ(D3DERR_INVALIDCALL, vs.table->SetVector(device.Get(), "undeclared", &v));
    ASSERT_NE(nullptr, vs.table->Find("colour"));
    // The four components of a vec4, not one register or 16 bytes.
    EXPECT_EQ(4u, vs.table->Find("colour")->size());

    IDirect3DVertexShader9* vertex = nullptr;
    IDirect3DPixelShader9* pixel = nullptr;
    const auto* vsCode = static_cast<const DWORD*>(vs.code->GetBufferPointer());
    const auto* psCode = static_cast<const DWORD*>(ps.code->GetBufferPointer());
    // The code itself carries its stage: the same pointers refused here are accepted below by the
    // matching call.
    EXPECT_EQ(D3DERR_INVALIDCALL, device->CreatePixelShader(vsCode, &pixel));
    EXPECT_EQ(D3DERR_INVALIDCALL, device->CreateVertexShader(psCode, &vertex));
    EXPECT_EQ(D3DERR_INVALIDCALL, device->CreateVertexShader(nullptr, &vertex));
    ASSERT_EQ(D3D_OK, device->CreateVertexShader(vsCode, &vertex));
    ASSERT_EQ(D3D_OK, device->CreatePixelShader(psCode, &pixel));
    EXPECT_NE(vertex->Key(), pixel->Key());
    vertex->Release();
    pixel->Release();
}

} // namespace
