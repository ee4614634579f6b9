/*
 * Assembles the GLSL text of the OpenGL programs from fixed pieces. Vertex() and Pixel() put a
 * header and a prelude with main() in front of a body, which supplies VertexMain() or PixelMain().
 * The fixed-function bodies come from the last two methods, in two forms: without a key the state
 * is read from uniforms in loops, and with one the calls are written out for that state. For the
 * keyed form, the caller must pass constants made from the same key, because the body and the
 * constants are joined only as text.
 */
#include "platform/gfx/gl/GlShaderSources.h"

#include "platform/gfx/gl/GlFixedFunctionKey.h"

namespace platform::gfx {

namespace {

// The attribute locations here must match those the vertex arrays are set up with. main() sets
// every output first, so a body may leave out what it does not need; a fog value of 1 means no
// fog. Example for SetClipPosition(): a point (0, 0.5, 0.25, 1) gets depth 2 * 0.25 - 1 = -0.5,
// and its y becomes -0.5, or stays 0.5 when drawing into a window. Depth 0 thus lands on -1 and
// depth 1 on 1, the range OpenGL clips to.
const char* kVertexPrelude = R"(
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inDiffuse;
layout(location = 3) in vec4 inSpecular;
layout(location = 4) in vec4 inTex0;
layout(location = 5) in vec4 inTex1;
layout(location = 6) in vec4 inTex2;
layout(location = 7) in vec4 inTex3;
layout(location = 8) in vec4 inBlendWeight;
layout(location = 9) in vec4 inBlendIndices;
layout(location = 10) in vec3 inTangent;
layout(location = 11) in vec3 inBinormal;
layout(location = 12) in float inPointSize;
DEV_INTERP out vec4 oD0;
DEV_INTERP out vec4 oD1;
out vec4 oT0;
out vec4 oT1;
out vec4 oT2;
out vec4 oT3;
out float oFog;
uniform float dev_pointSizeMin;
uniform float dev_pointSizeMax;
uniform int dev_intoWindow;
// Device clip space (row 0 at the top, depth 0..1) to OpenGL's: the y flip
// puts row 0 of the target at the start of our framebuffers; a window's
// framebuffer starts at the bottom, so the picture goes in unflipped.
void SetClipPosition(vec4 p)
{
    gl_Position = vec4(p.x, dev_intoWindow != 0 ? p.y : -p.y, 2.0 * p.z - p.w, p.w);
}
void SetPointSize(float s) { gl_PointSize = clamp(s, dev_pointSizeMin, dev_pointSizeMax); }
void VertexMain();
void main()
{
    oD0 = vec4(1.0); oD1 = vec4(0.0);
    oT0 = vec4(0.0); oT1 = vec4(0.0); oT2 = vec4(0.0); oT3 = vec4(0.0);
    oFog = 1.0;
    gl_PointSize = 1.0;
    VertexMain();
    // Colours are clamped on their way to the pixel stage.
    oD0 = clamp(oD0, 0.0, 1.0);
    oD1 = clamp(oD1, 0.0, 1.0);
}
)";

// Alpha is compared in whole steps of 0 to 255, so dev_alphaRef must be on that scale: an alpha of
// 0.5 becomes floor(127.5 + 0.5) = 128. Rounding first makes the equal and not-equal functions
// dependable. Functions outside 1 to 7 let the pixel pass. The test runs before fog, which changes
// only the colour and leaves alpha as it was. The uniforms inside the DEV_KEYED block are the ones
// EpilogueConstants() replaces, so the two lists must stay in step.
const char* kPixelPrelude = R"(
DEV_INTERP in vec4 oD0;
DEV_INTERP in vec4 oD1;
in vec4 oT0;
in vec4 oT1;
in vec4 oT2;
in vec4 oT3;
in float oFog;
out vec4 dev_fragColor;
uniform sampler2D samp0;
uniform sampler2D samp1;
uniform sampler2D samp2;
uniform sampler2D samp3;
#ifndef DEV_KEYED
uniform int dev_pointSprite;
uniform int dev_fogEnable;
uniform int dev_alphaTest;
uniform int dev_alphaFunc;
#endif
uniform vec4 dev_fogColor;
uniform float dev_alphaRef;
// Point sprites replace every texture coordinate with the sprite's own.
vec2 TexCoord(vec4 t) { return dev_pointSprite != 0 ? gl_PointCoord : t.xy; }
bool AlphaPasses(float alpha)
{
    float a = floor(alpha * 255.0 + 0.5);
    if (dev_alphaFunc == 1) return false;
    if (dev_alphaFunc == 2) return a < dev_alphaRef;
    if (dev_alphaFunc == 3) return a == dev_alphaRef;
    if (dev_alphaFunc == 4) return a <= dev_alphaRef;
    if (dev_alphaFunc == 5) return a > dev_alphaRef;
    if (dev_alphaFunc == 6) return a != dev_alphaRef;
    if (dev_alphaFunc == 7) return a >= dev_alphaRef;
    return true;
}
vec4 PixelMain();
void main()
{
    vec4 c = PixelMain();
    if (dev_alphaTest != 0 && !AlphaPasses(c.a))
        discard;
    if (dev_fogEnable != 0)
        c.rgb = mix(dev_fogColor.rgb, c.rgb, clamp(oFog, 0.0, 1.0));
    dev_fragColor = c;
}
)";

// For pretransformed vertices inPosition.w holds 1/w; multiplying by the recovered w cancels the
// later divide but keeps interpolation perspective-correct. In a 640 by 480 viewport at the
// origin, x = 319.5 gives 320 / 640 * 2 - 1 = 0, the middle. A spot light fades between its two
// cosines: with inner 0.9, outer 0.7 and falloff 1, rho = 0.8 halves the light. Linear fog from 50
// to 100 gives 0.5 at distance 75. The small 1e-6 floors prevent division by zero. Uniforms inside
// the DEV_KEYED block must match VertexConstants().
const char* kFixedVertex = R"(
uniform mat4 ff_worldView;
uniform mat4 ff_worldViewProj;
uniform mat4 ff_normalMatrix;
uniform vec4 ff_viewport;          // x, y, width, height in pixels
#ifndef DEV_KEYED
uniform int ff_pretransformed;
uniform int ff_lighting;
uniform int ff_normalize;
uniform int ff_localViewer;
uniform int ff_specularEnable;
uniform ivec4 ff_materialSource;   // diffuse, specular, ambient, emissive: 0 material, 1 colour 1, 2 colour 2
uniform int ff_lightType[8];       // 0 off, 1 point, 2 spot, 3 directional
uniform int ff_fogMode;            // 0 none, 3 linear
uniform int ff_rangeFog;
uniform ivec4 ff_texIndex;
uniform int ff_hasPointSize;
uniform int ff_pointScale;
#endif
uniform vec4 ff_matDiffuse;
uniform vec4 ff_matAmbient;
uniform vec4 ff_matSpecular;
uniform vec4 ff_matEmissive;
uniform float ff_matPower;
uniform vec4 ff_globalAmbient;
uniform vec4 ff_lightDiffuse[8];
uniform vec4 ff_lightSpecular[8];
uniform vec4 ff_lightAmbient[8];
uniform vec3 ff_lightPosition[8];  // view space
uniform vec3 ff_lightDirection[8]; // view space, the way the light shines
uniform vec4 ff_lightAtten[8];     // a0, a1, a2, range
uniform vec4 ff_lightSpot[8];      // cos(theta / 2), cos(phi / 2), falloff
uniform float ff_fogStart;
uniform float ff_fogEnd;
uniform float ff_pointSize;
uniform vec3 ff_pointScaleABC;

vec4 TexSet(int i)
{
    if (i == 1) return inTex1;
    if (i == 2) return inTex2;
    if (i == 3) return inTex3;
    return inTex0;
}

vec4 Source(int source, vec4 material)
{
    if (source == 1) return inDiffuse;
    if (source == 2) return inSpecular;
    return material;
}

// One light's share, added to the sums.
void LightOne(int i, vec3 P, vec3 N, vec3 V, inout vec3 ambientSum, inout vec3 diffuseSum, inout vec3 specularSum)
{
    vec3 L;
    float attenuation = 1.0;
    if (ff_lightType[i] == 3) {
        L = -ff_lightDirection[i];
    } else {
        vec3 toLight = ff_lightPosition[i] - P;
        float d = length(toLight);
        if (d > ff_lightAtten[i].w) return;
        L = toLight / max(d, 1e-6);
        attenuation = 1.0 / max(ff_lightAtten[i].x + ff_lightAtten[i].y * d + ff_lightAtten[i].z * d * d, 1e-6);
        if (ff_lightType[i] == 2) {
            float rho = dot(-L, ff_lightDirection[i]);
            float inner = ff_lightSpot[i].x, outer = ff_lightSpot[i].y;
            if (rho <= outer) attenuation = 0.0;
            else if (rho < inner) attenuation *= pow((rho - outer) / max(inner - outer, 1e-6), ff_lightSpot[i].z);
        }
    }
    float nl = dot(N, L);
    ambientSum += ff_lightAmbient[i].rgb * attenuation;
    diffuseSum += ff_lightDiffuse[i].rgb * max(nl, 0.0) * attenuation;
    if (ff_specularEnable != 0 && nl > 0.0) {
        float nh = max(dot(N, normalize(V + L)), 0.0);
        specularSum += ff_lightSpecular[i].rgb * pow(nh, ff_matPower) * attenuation;
    }
}

// Every light that is on; defined after this text, for the state drawn.
void EachLight(vec3 P, vec3 N, vec3 V, inout vec3 ambientSum, inout vec3 diffuseSum, inout vec3 specularSum);

void Light(vec3 P, vec3 N, out vec4 diffuse, out vec4 specular)
{
    vec4 matDiffuse = Source(ff_materialSource.x, ff_matDiffuse);
    vec4 matSpecular = Source(ff_materialSource.y, ff_matSpecular);
    vec4 matAmbient = Source(ff_materialSource.z, ff_matAmbient);
    vec4 matEmissive = Source(ff_materialSource.w, ff_matEmissive);
    vec3 V = ff_localViewer != 0 ? normalize(-P) : vec3(0.0, 0.0, -1.0);
    vec3 ambientSum = vec3(0.0), diffuseSum = vec3(0.0), specularSum = vec3(0.0);
    EachLight(P, N, V, ambientSum, diffuseSum, specularSum);
    diffuse.rgb = matEmissive.rgb + matAmbient.rgb * (ff_globalAmbient.rgb + ambientSum) + matDiffuse.rgb * diffuseSum;
    diffuse.a = matDiffuse.a;
    diffuse = clamp(diffuse, 0.0, 1.0);
    specular = vec4(clamp(matSpecular.rgb * specularSum, 0.0, 1.0), 0.0);
}

void VertexMain()
{
    if (ff_pretransformed != 0) {
        // Pixels of the target, centres on whole numbers.
        float w = inPosition.w != 0.0 ? 1.0 / inPosition.w : 1.0;
        vec2 ndc = vec2((inPosition.x + 0.5 - ff_viewport.x) / ff_viewport.z * 2.0 - 1.0,
                        1.0 - (inPosition.y + 0.5 - ff_viewport.y) / ff_viewport.w * 2.0);
        SetClipPosition(vec4(ndc * w, inPosition.z * w, w));
        oD0 = inDiffuse;
        oD1 = inSpecular;
    } else {
        SetClipPosition(ff_worldViewProj * inPosition);
        vec3 P = (ff_worldView * inPosition).xyz;
        if (ff_lighting != 0) {
            vec3 N = mat3(ff_normalMatrix) * inNormal;
            if (ff_normalize != 0) N = normalize(N);
            Light(P, N, oD0, oD1);
        } else {
            oD0 = inDiffuse;
            oD1 = inSpecular;
        }
        if (ff_fogMode == 3) {
            float d = ff_rangeFog != 0 ? length(P) : P.z;
            oFog = clamp((ff_fogEnd - d) / (ff_fogEnd - ff_fogStart), 0.0, 1.0);
        }
        float size = ff_hasPointSize != 0 ? inPointSize : ff_pointSize;
        if (ff_pointScale != 0) {
            float d = length(P);
            size = ff_viewport.w * size * sqrt(1.0 / max(ff_pointScaleABC.x + ff_pointScaleABC.y * d + ff_pointScaleABC.z * d * d, 1e-6));
        }
        SetPointSize(size);
    }
    oT0 = TexSet(ff_texIndex.x);
    oT1 = TexSet(ff_texIndex.y);
    oT2 = TexSet(ff_texIndex.z);
    oT3 = TexSet(ff_texIndex.w);
}
)";

// An argument's low four bits choose its source, 16 inverts it and 32 then spreads its alpha over
// all channels: 18 is one minus the texture, 50 is one minus the texture's alpha. The order
// matters, as the spread copies the inverted alpha. Colour and alpha are decided apart, so a stage
// without a texture may skip one and still run the other. Each stage's result is clamped before
// the next reads it: 0.8 * 0.8 * 2 = 1.28 goes on as 1. Uniforms inside the DEV_KEYED block must
// match PixelConstants().
const char* kFixedPixel = R"(
#ifndef DEV_KEYED
uniform ivec4 ff_colorOp;
uniform ivec4 ff_colorArg1;
uniform ivec4 ff_colorArg2;
uniform ivec4 ff_alphaOp;
uniform ivec4 ff_alphaArg1;
uniform ivec4 ff_alphaArg2;
uniform int ff_addSpecular;
uniform ivec4 ff_hasTexture;
#endif
uniform vec4 ff_textureFactor;

vec4 SampleStage(int i)
{
    if (i == 0) return texture(samp0, TexCoord(oT0));
    if (i == 1) return texture(samp1, TexCoord(oT1));
    if (i == 2) return texture(samp2, TexCoord(oT2));
    return texture(samp3, TexCoord(oT3));
}

vec4 Argument(int a, vec4 current, vec4 tex)
{
    int source = a & 15;
    vec4 v = current;
    if (source == 0) v = oD0;
    else if (source == 2) v = tex;
    else if (source == 3) v = ff_textureFactor;
    else if (source == 4) v = oD1;
    if ((a & 16) != 0) v = vec4(1.0) - v;
    if ((a & 32) != 0) v = vec4(v.a);
    return v;
}

vec4 Operate(int op, vec4 a1, vec4 a2, vec4 current, vec4 tex)
{
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return a1 * a2 * 2.0;
    if (op == 6) return a1 * a2 * 4.0;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - 0.5;
    if (op == 9) return (a1 + a2 - 0.5) * 2.0;
    if (op == 10) return a1 - a2;
    if (op == 11) return a1 + a2 - a1 * a2;
    if (op == 12) return mix(a2, a1, oD0.a);
    if (op == 13) return mix(a2, a1, tex.a);
    if (op == 14) return mix(a2, a1, ff_textureFactor.a);
    if (op == 16) return mix(a2, a1, current.a);
    return current;
}

// Texture stage i on the colour so far.
vec4 Stage(int i, vec4 current)
{
    vec4 tex = SampleStage(i);
    // A stage without a texture passes the current colour on wherever
    // its operation would read the texture: untextured objects show
    // their lit colour, and a quad of vertex colour keeps it.
    bool bare = ff_hasTexture[i] == 0;
    bool colourReadsTexture = (ff_colorArg1[i] & 15) == 2 || (ff_colorArg2[i] & 15) == 2;
    bool alphaReadsTexture = (ff_alphaArg1[i] & 15) == 2 || (ff_alphaArg2[i] & 15) == 2;
    vec3 rgb = current.rgb;
    if (!(bare && colourReadsTexture))
        rgb = Operate(ff_colorOp[i], Argument(ff_colorArg1[i], current, tex),
                      Argument(ff_colorArg2[i], current, tex), current, tex).rgb;
    float a = current.a;
    if (ff_alphaOp[i] > 1 && !(bare && alphaReadsTexture))
        a = Operate(ff_alphaOp[i], Argument(ff_alphaArg1[i], current, tex),
                    Argument(ff_alphaArg2[i], current, tex), current, tex).a;
    return clamp(vec4(rgb, a), 0.0, 1.0);
}

// The stages up to the first disabled one; defined after this text, for
// the state drawn.
vec4 Stages(vec4 current);

vec4 PixelMain()
{
    vec4 current = Stages(oD0);
    if (ff_addSpecular != 0)
        current.rgb = clamp(current.rgb + oD1.rgb, 0.0, 1.0);
    return current;
}
)";

// The single program's loops, which read the state from uniforms.
const char* kEveryLight = R"(
void EachLight(vec3 P, vec3 N, vec3 V, inout vec3 ambientSum, inout vec3 diffuseSum, inout vec3 specularSum)
{
    for (int i = 0; i < 8; ++i)
        if (ff_lightType[i] != 0)
            LightOne(i, P, N, V, ambientSum, diffuseSum, specularSum);
}
)";

// Stops at the first operation of 1 or less, the same rule FillStages() and KeyedStages() follow;
// if one of them changed alone, keyed and uniform-driven programs would draw differently.
const char* kEveryStage = R"(
vec4 Stages(vec4 current)
{
    for (int i = 0; i < 4; ++i) {
        if (ff_colorOp[i] <= 1) break;
        current = Stage(i, current);
    }
    return current;
}
)";

// The same for one state: a call for each light that is on and each stage
// that runs, with constant indices, so the compiler folds every branch on
// the state away.
std::string KeyedLights(const GlFixedFunctionKey& key)
{
    // The signature has to equal the declaration in kFixedVertex. With a difference in parameter
    // types, the declared function would have no body and the program would not link.
    std::string text = "void EachLight(vec3 P, vec3 N, vec3 V, inout vec3 ambientSum, inout vec3 diffuseSum, "
                       "inout vec3 specularSum)\n{\n";
    // Lights in slots 0 and 2 produce LightOne(0, ...) and LightOne(2, ...). With no light on, the
    // body is empty and the sums stay at zero, which leaves emissive and global ambient light.
    for (int i = 0; i < 8; ++i)
        if (key.lightType[i] != 0)
            text += "    LightOne(" + std::to_string(i) + ", P, N, V, ambientSum, diffuseSum, specularSum);\n";
    return text + "}\n";
}

std::string KeyedStages(const GlFixedFunctionKey& key)
{
    std::string text = "vec4 Stages(vec4 current)\n{\n";
    // Operations 4, 7, 1, 1 write calls for stages 0 and 1, in that order, as each stage works on
    // the result of the one before. If stage 0 is disabled, no call is written and the vertex
    // colour passes through unchanged.
    for (int i = 0; i < 4 && key.colorOp[i] > 1; ++i)
        text += "    current = Stage(" + std::to_string(i) + ", current);\n";
    return text + "    return current;\n}\n";
}

std::string Header(bool flat, const std::string& constants)
{
    // The version line must come before anything else in GLSL. The constants come ahead of the
    // prelude because its DEV_KEYED checks need the define by then. DEV_INTERP expands to flat or
    // to nothing, and both stages of a program should get the same choice, so that their colour
    // declarations agree.
    return std::string("#version 330 core\n#define DEV_INTERP ") + (flat ? "flat\n" : "\n") + constants;
}

} // namespace

// The body must define VertexMain(), and must not bring a version line or a main() of its own.
// Empty constants leave DEV_KEYED undefined, so the state comes from uniforms.
std::string GlShaderSources::Vertex(const std::string& body, bool flat, const std::string& constants)
{
    return Header(flat, constants) + "#define DEV_VERTEX 1\n" + kVertexPrelude + body;
}

// The body must define PixelMain(), whose result then goes through the alpha test and fog.
// Constants that define DEV_KEYED must also declare the four epilogue values, since the prelude
// then has no uniforms for them.
std::string GlShaderSources::Pixel(const std::string& body, bool flat, const std::string& constants)
{
    return Header(flat, constants) + kPixelPrelude + body;
}

// A complete shader with its own version line and main(), so it must not be passed through
// Pixel(). It reads no inputs and gives every pixel the same opaque grey, with no alpha test or
// fog.
std::string GlShaderSources::FlatPixel()
{
    return "#version 330 core\nout vec4 dev_fragColor;\nvoid main() { dev_fragColor = vec4(0.5, 0.5, 0.5, 1.0); }\n";
}

// Returns only a body, to be passed to Vertex(). With a key, its VertexConstants() belong in that
// call; with null, the loop over eight lights tests each type as it runs.
std::string GlShaderSources::FixedFunctionVertex(const GlFixedFunctionKey* key)
{
    return std::string(kFixedVertex) + (key ? KeyedLights(*key) : kEveryLight);
}

// The counterpart for Pixel(), with PixelConstants() for a keyed body. The stage code is appended
// last because it calls Stage(), which has to be declared before it.
std::string GlShaderSources::FixedFunctionPixel(const GlFixedFunctionKey* key)
{
    return std::string(kFixedPixel) + (key ? KeyedStages(*key) : kEveryStage);
}

} // namespace platform::gfx
