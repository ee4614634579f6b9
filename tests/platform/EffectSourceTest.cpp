#include "platform/gfx/effects/EffectSource.h"

#include <gtest/gtest.h>

namespace {

using platform::gfx::EffectSource;

// Lit effects share one block of lighting code through an include.
TEST(EffectSourceTest, anIncludePullsTheSharedBlockIntoTheCommonText)
{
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

} // namespace
