/*
 * Supplies GLSL source that uses no light or normal; the fog factor falls from 1 at depth 144.1 to
 * 0 at 300.
 */
#include "resources/GateEffectShader.h"

const char* GateEffectVertexShaderText()
{
    return R"(uniform mat4 matWorldView;
uniform mat4 matWorldViewProj;
uniform vec4 materialEmissive;

void VertexShader()
{
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = materialEmissive;
    oT0 = inTex0;
    float z = (matWorldView * inPosition).z;
    oFog = max(min((300.0 - z) / (300.0 - 144.1), 1.0), 0.0);
}
)";
}
