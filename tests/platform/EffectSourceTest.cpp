/*
 * Parses effect texts directly, without a device, to check how "//! include" lines bring shared
 * blocks into an effect. Small probe texts cover where a block lands and what an unknown block
 * name reports. The built-in effects are then parsed and compared with the SceneUniforms block
 * parsed on its own, so the block serves as the reference and no parameter list is repeated here.
 */
#include "platform/gfx/effects/EffectSource.h"

#include "platform/gfx/effects/EffectLibrary.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::gfx::EffectSource;

// Lit effects share one block of lighting code through an include.
TEST(EffectSourceTest, anIncludePullsTheSharedBlockIntoTheCommonText)
{
    // The uniform stands before the include so that the order in the common text can be checked:
    // Fog comes from the block and must follow it.
    const std::string text = "//! effect Probe 1\n"
                             "//! common\n"
                             "uniform float fFogEnd;\n"
                             "//! include SceneLights\n"
                             "//! vertex Default\nvoid VertexMain() {}\n";
    EffectSource effect;
    std::string error;
    ASSERT_TRUE(EffectSource::Parse(text, effect, error)) << error;
    EXPECT_NE(std::string::npos, effect.common.find("vec4 AdditionalLights("));
    EXPECT_LT(effect.common.find("fFogEnd;"), effect.common.find("float Fog("))
        << "the block lands where the include stands";
}

TEST(EffectSourceTest, anIncludeOfAnUnknownBlockFailsWithItsName)
{
    EffectSource effect;
    std::string error;
    EXPECT_FALSE(EffectSource::Parse("//! effect Probe 1\n//! common\n//! include NoSuchBlock\n", effect, error));
    EXPECT_EQ("no shared block named NoSuchBlock", error);
}

// The standard uniforms come from one block: every scene effect's
// parameters start with the block's, with its types and defaults, and none
// is declared a second time.
TEST(EffectSourceTest, everySceneEffectTakesTheStandardUniformsFromTheSharedBlock)
{
    EffectSource block;
    std::string error;
    ASSERT_TRUE(EffectSource::Parse("//! effect Block 1\n//! common\n//! include SceneUniforms\n", block, error))
        << error;
    // An empty block would let the comparison loop below pass without checking anything.
    ASSERT_FALSE(block.parameters.empty());
    for (int id : {981, 962, 960, 961, 955}) {
        const char* text = platform::gfx::EffectLibrary::FindById(id);
        ASSERT_NE(nullptr, text) << id;
        EffectSource effect;
        ASSERT_TRUE(EffectSource::Parse(text, effect, error)) << id << ": " << error;
        // The effect must add parameters of its own. Stopping here also keeps the index in the
        // loop below within the effect's list.
        ASSERT_GT(effect.parameters.size(), block.parameters.size()) << effect.name;
        for (std::size_t i = 0; i < block.parameters.size(); ++i) {
            EXPECT_EQ(block.parameters[i].name, effect.parameters[i].name) << effect.name << " #" << i;
            EXPECT_EQ(block.parameters[i].glslType, effect.parameters[i].glslType) << effect.name << " #" << i;
            EXPECT_EQ(block.parameters[i].values, effect.parameters[i].values) << effect.name << " #" << i;
        }
        // insert reports false for a name already present, so a uniform declared both in the block
        // and by the effect is caught.
        std::set<std::string> names;
        for (const auto& parameter : effect.parameters)
            EXPECT_TRUE(names.insert(parameter.name).second) << effect.name << " declares " << parameter.name << " twice";
    }
}

} // namespace
