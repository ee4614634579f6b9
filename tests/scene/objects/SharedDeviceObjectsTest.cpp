// The shared effects and vertex declaration that live with the all-object
// device lifecycle.
#include "SceneProbe.h"

#include "platform/gfx/effects/D3DXEffect.h"
#include "app/log/Log.h"
#include "support/LogLines.h"

namespace {

using namespace scenetest;

// Starts each test with an empty log, so that the log can be compared as a whole, and counts the
// shared effects through their getters, which return null while an effect does not exist.
class SharedDeviceObjectsTest : public SceneDeviceTest {
protected:
    void SetUp() override
    {
        SceneDeviceTest::SetUp();
        testsupport::StartEmptyLog();
    }

    static std::vector<ID3DXEffect*> Effects()
    {
        return {CGameObject::GetLightsEffect(), CGameObject::GetNightVisionEffect(),
                CGameObject::GetParticleEffect(), CGameObject::GetMeshEffect()};
    }
    static int EffectCount()
    {
        int n = 0;
        for (ID3DXEffect* effect : Effects())
            n += effect ? 1 : 0;
        return n;
    }
};

TEST_F(SharedDeviceObjectsTest, effectsNeedShaderModel11WhileTheDeclarationIsAlwaysMade)
{
    // The version holds the major number in the high byte and the minor in the low one, so 0x101
    // is 1.1, the lowest that gets the effects. Below it none of the four is made and one failure
    // line is logged, but the vertex declaration exists all the same.
    struct Case {
        DWORD shaderVersion;
        int effects;
    } cases[] = {{0x200, 4}, {0x101, 4}, {0x100, 0}, {0, 0}};
    const std::string failure = "FAILURE: Night vision and particle FX. Vertex and/or pixel shaders not supported.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shaderVersion);
        // Without this, the line logged for 0x100 would still be there when the case for 0
        // compares the log.
        ClearLog();
        // Must come before the restore, which is where support is decided: the same device serves
        // all the cases.
        platform::gfx::DeviceTestHooks::Get().shaderVersion = c.shaderVersion;
        CGameObject::RestoreAllDeviceObjects(device.Get());
        EXPECT_EQ(c.effects, EffectCount());
        EXPECT_NE(nullptr, CGameObject::GetVertexDeclaration());
        const std::vector<std::string> expected = c.effects ? std::vector<std::string>{}
                                                            : std::vector<std::string>{failure};
        EXPECT_EQ(expected, testsupport::LogLines());
        // Needed between cases as well as checked: a restore keeps effects that already exist, so
        // those of one case would otherwise carry over into the next.
        CGameObject::InvalidateAllDeviceObjects();
        EXPECT_EQ(0, EffectCount());
        EXPECT_EQ(nullptr, CGameObject::GetVertexDeclaration());
    }
}

TEST_F(SharedDeviceObjectsTest, eachEffectIsMadeFromItsOwnResource)
{
    CGameObject::RestoreAllDeviceObjects(device.Get());
    // A technique that only that effect has.
    EXPECT_NE(nullptr, CGameObject::GetLightsEffect()->GetTechniqueByName("Shadow_1_1"));
    EXPECT_NE(nullptr, CGameObject::GetNightVisionEffect()->GetTechniqueByName("ExplosionInfrared"));
    EXPECT_NE(nullptr, CGameObject::GetParticleEffect()->GetTechniqueByName("MissionTube"));
    // The mesh effect is recognised by a parameter instead of a technique. The line below shows
    // that the lights effect lacks it, so the two cannot be mistaken for each other.
    EXPECT_NE(nullptr, CGameObject::GetMeshEffect()->GetParameterByName(nullptr, "fMudIntensity"));
    EXPECT_EQ(nullptr, CGameObject::GetLightsEffect()->GetParameterByName(nullptr, "fMudIntensity"));
}

TEST_F(SharedDeviceObjectsTest, theDeclarationIsPositionNormalAndOneTextureCoordinate)
{
    CGameObject::RestoreAllDeviceObjects(device.Get());
    D3DVERTEXELEMENT9 elements[8];
    // Goes in as the room in the array and comes back as the number of elements written, end
    // marker included.
    UINT count = 8;
    ASSERT_EQ(D3D_OK, CGameObject::GetVertexDeclaration()->GetDeclaration(elements, &count));
    ASSERT_EQ(4u, count) << "three elements and the end marker";
    // The elements are packed without gaps: three floats take 12 bytes, so the normal starts at 12
    // and the texture coordinate at 24.
    struct Expected {
        WORD offset;
        BYTE type;
        BYTE usage;
    } expected[] = {{0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
                    {12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL},
                    {24, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(0, elements[i].Stream);
        EXPECT_EQ(expected[i].offset, elements[i].Offset);
        EXPECT_EQ(expected[i].type, elements[i].Type);
        EXPECT_EQ(expected[i].usage, elements[i].Usage);
        EXPECT_EQ(0, elements[i].UsageIndex);
    }
}

TEST_F(SharedDeviceObjectsTest, aResetReleasesAndRemakesTheSharedObjectsAroundEveryObjectOnce)
{
    Make("a");
    Make("b");
    CGameObject::RestoreAllDeviceObjects(device.Get());
    // Restoring again keeps what exists.
    ID3DXEffect* lights = CGameObject::GetLightsEffect();
    CGameObject::RestoreAllDeviceObjects(device.Get());
    EXPECT_EQ(lights, CGameObject::GetLightsEffect());

    // Drops the notes of the two restores above, leaving only those of the reset.
    journal.clear();
    CGameObject::InvalidateAllDeviceObjects();
    EXPECT_EQ(0, EffectCount());
    CGameObject::RestoreAllDeviceObjects(device.Get());
    EXPECT_EQ((Names{"a.invalidate", "b.invalidate", "a.restore", "b.restore"}), journal);
    EXPECT_EQ(4, EffectCount());
    EXPECT_NE(nullptr, CGameObject::GetVertexDeclaration());

    // Called without an invalidate before it, so the delete has to release the shared objects by
    // itself.
    CGameObject::DeleteAllDeviceObjects();
    EXPECT_EQ(0, EffectCount());
    EXPECT_EQ(nullptr, CGameObject::GetVertexDeclaration());
    EXPECT_TRUE(testsupport::LogLines().empty());
}

} // namespace
