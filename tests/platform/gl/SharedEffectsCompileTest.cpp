// Every technique of the embedded effects builds on the OpenGL backend.
#include "GlTestDevice.h"

#include "platform/gfx/effects/D3DXEffectFunctions.h"
#include "platform/gfx/effects/EffectLibrary.h"
#include "platform/gfx/gl/GlBackend.h"

// Loads five embedded effects by resource id and validates each technique listed in their sources.
// An effect that fails to load ends the test, since it is used right after, while a failed
// technique is reported and the rest still run.
TEST(SharedEffects, EveryTechniqueOfEveryEmbeddedEffectBuilds)
{
    gltest::GlDevice device;
    ASSERT_NE(nullptr, device.Get());
    for (int id : {981, 960, 961, 962, 955}) {
        ID3DXEffect* effect = nullptr;
        ID3DXBuffer* errors = nullptr;
        ASSERT_EQ(D3D_OK, D3DXCreateEffectFromResourceA(device.Get(), nullptr, MAKEINTRESOURCEA(id), nullptr,
                              nullptr, 0, nullptr, &effect, &errors))
            << id << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        for (const auto& technique : effect->Source().techniques) {
            // The cast gives null on another backend, and the message then simply goes without a
            // program log.
            auto* gl = dynamic_cast<platform::gfx::GlBackend*>(&device->Backend());
            EXPECT_EQ(D3D_OK, effect->ValidateTechnique(technique.name.c_str()))
                << id << " " << technique.name << "\n" << (gl ? gl->LastProgramLog() : "");
        }
        effect->Release();
    }
}
