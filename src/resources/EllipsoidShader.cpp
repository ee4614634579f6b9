/*
 * Supplies GLSL source for lighting per vertex: diffuse, ambient and emissive light go into the
 * first colour, the highlight into the second.
 */
#include "resources/EllipsoidShader.h"

const char* EllipsoidVertexShaderText()
{
    // Multiplying the normal from the left by the inverse world matrix applies its transpose,
    // which keeps normals perpendicular under uneven scaling. Fog is 1 up to depth 144.1 and 0
    // from 300.
    return R"(uniform mat4 matWorldView;
uniform mat4 matWorldViewProj;
uniform mat4 matInverseWorld;
uniform mat4 matWorld;
uniform vec4 vecEyePoint;
uniform vec4 TotalAmbient;
uniform vec4 TotalDiffuse;
uniform vec4 materialEmissive;
uniform vec4 materialSpecular;
uniform vec4 vecLight;
uniform float fSpecularPower;

void VertexShader()
{
    SetClipPosition(matWorldViewProj * inPosition);
    vec3 n = normalize(inNormal * mat3(matInverseWorld));
    float diffuse = dot(n, -vecLight.xyz);
    oD0 = max(diffuse * TotalDiffuse, 0.0) + TotalAmbient + materialEmissive;
    vec3 w = (matWorld * inPosition).xyz;
    vec3 h = normalize(normalize(vecEyePoint.xyz - w) - vecLight.xyz);
    float facing = dot(n, h);
    float specular = diffuse < 0.0 || facing < 0.0 ? 0.0 : pow(facing, fSpecularPower);
    oD1 = specular * materialSpecular;
    float z = (matWorldView * inPosition).z;
    oFog = clamp((300.0 - z) / (300.0 - 144.1), 0.0, 1.0);
    oT0 = inTex0;
}
)";
}
