// The skinning effect of the demo's animated figures.
#include "meshgen/SkinnedModels.h"

namespace meshgen {

// The result points at a string literal, which lives as long as the program, so callers neither
// free nor change it. In Skin, CurNumBones counts the stored weights in use, and the bone after
// them takes the rest: with 2 and weights 0.5 and 0.3, the third index gets 0.2; with 0, the first
// index gets the full 1. A value above 3 would index past the four components.
const char* SkinningEffectText()
{
    // A raw literal: everything up to the closing parenthesis and quote is effect text, comment
    // lines included, and the first heading follows the parenthesis directly so that no blank line
    // precedes it. The VertexMain and PixelMain bodies stand under separate headings, since they
    // would clash within one shader. The factor 255.001953 lies just above 255 because the
    // conversion to integers truncates: byte 7 arrives as 7/255 and comes back as about 7.00005,
    // not 6.99999.
    return R"(//! effect Skinning 0
// Palette skinning: each vertex follows up to four bones of the palette,
// the last weight being what the others leave of 1. The palette is as large
// as the device allows: the program raises the default above shader 1.1.
//! macro MATRIX_PALETTE_SIZE_DEFAULT 26
//! common
//! include SceneUniforms
uniform mat4 matViewProj;
uniform int MATRIX_PALETTE_SIZE = MATRIX_PALETTE_SIZE_DEFAULT;
uniform int CurNumBones = 1;
uniform mat4 amPalette[MATRIX_PALETTE_SIZE_DEFAULT];
uniform int nNumAdditionalLightSources;
uniform vec4 vecAdditionalLightSourcePos[2];
uniform vec4 vecAdditionalLightSourceColor[2];
uniform float fAdditionalLightSourceRange[2];
uniform vec4 vecAdditionalLightSourceDirection[2];
uniform float fAdditionalLightSourceAngle[2];
uniform int nFalloffType[2];
//! include SceneLights
vec4 Green(vec4 c) { return vec4(0.0, 0.75 * c.r + 0.15 * c.g + 0.1 * c.b, 0.0, c.a); }
#ifdef DEV_VERTEX
// The blended world position and normal. The indices come as a colour:
// its bytes in memory order, back to integers.
void Skin(out vec3 position, out vec3 normal)
{
    ivec4 index = ivec4(inBlendIndices.zyxw * 255.001953);
    float last = 1.0;
    position = vec3(0.0);
    normal = vec3(0.0);
    for (int i = 0; i < 3; ++i) {
        if (i >= CurNumBones)
            break;
        mat4 m = amPalette[index[i]];
        position += (m * inPosition).xyz * inBlendWeight[i];
        normal += mat3(m) * inNormal * inBlendWeight[i];
        last -= inBlendWeight[i];
    }
    mat4 m = amPalette[index[CurNumBones]];
    position += (m * inPosition).xyz * last;
    normal = normalize(normal + mat3(m) * inNormal * last);
}

void Lit(float grey)
{
    vec3 p, N;
    Skin(p, N);
    vec4 clip = matViewProj * vec4(p, 1.0);
    SetClipPosition(clip);
    oD0 = TotalAmbient + Directional(N) + materialDiffuse * AdditionalLights(p, N, 2, 0.5) + vec4(vec3(grey), 0.0);
    oD0.a = materialDiffuse.a;
    oFog = Fog(clip.w);
    oT0 = inTex0;
}
#endif

//! vertex Skin
void VertexMain() { Lit(0.0); }

//! vertex SkinNight
void VertexMain() { Lit(0.5); }

//! pixel Textured
vec4 PixelMain() { return texture(samp0, oT0.xy) * oD0; }

//! pixel Green
vec4 PixelMain() { return Green(texture(samp0, oT0.xy) * oD0); }

// Infrared shows heat, which the figures' textures carry in their alpha.
//! pixel Heat
vec4 PixelMain() { vec4 t = texture(samp0, oT0.xy); return vec4(vec3(t.a), t.a * oD0.a); }

//! technique Skinning20
//! pass P0 vertex=Skin pixel=Textured shader=2.0
//! technique Skinning11
//! pass P0 vertex=Skin pixel=Textured shader=1.1
//! technique NightVision20
//! pass P0 vertex=SkinNight pixel=Green shader=2.0
//! technique Infrared
//! pass P0 vertex=Skin pixel=Heat shader=2.0
)";
}

} // namespace meshgen
