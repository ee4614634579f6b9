//! effect Mesh 962
// Meshes with their texture and, on vehicles, mud over it.
//! common
uniform mat4 matWorld;
uniform mat4 matWorldView;
uniform mat4 matWorldViewProj;
uniform mat4 matInverseWorld;
uniform vec4 vecLight;
uniform vec4 vecEyePoint;
uniform vec4 TotalAmbient;
uniform vec4 TotalDiffuse;
uniform vec4 materialEmissive;
uniform vec4 materialSpecular;
uniform float fSpecularPower;
uniform float fMudIntensity;
uniform float fFogEnd = 300.0;
uniform float fRcpFogEndMinusFogStart = 0.006414368;
uniform int nNumAdditionalLightSources;
uniform vec4 vecAdditionalLightSourcePos[2];
uniform vec4 vecAdditionalLightSourceColor[2];
uniform float fAdditionalLightSourceRange[2];
uniform vec4 vecAdditionalLightSourceDirection[2];
uniform float fAdditionalLightSourceAngle[2];
uniform int nFalloffType[2];

float Fog(float z) { return clamp((fFogEnd - z) * fRcpFogEndMinusFogStart, 0.0, 1.0); }
vec4 Directional(vec3 N) { return max(dot(N, -vecLight.xyz) * TotalDiffuse, 0.0); }
float Specular(vec3 N, vec3 worldPosition)
{
    vec3 H = normalize(normalize(vecEyePoint.xyz - worldPosition) - vecLight.xyz);
    float nl = dot(N, -vecLight.xyz), nh = dot(N, H);
    return (nl < 0.0 || nh < 0.0) ? 0.0 : pow(nh, fSpecularPower) * materialSpecular.b;
}
vec4 AdditionalLights(vec3 p, vec3 N, int room, float k)
{
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 2; ++i) {
        if (i >= room || i >= nNumAdditionalLightSources) break;
        vec3 d = p - vecAdditionalLightSourcePos[i].xyz;
        float distance = length(d);
        vec3 v = distance > 0.0 ? d / distance : vec3(0.0);
        float angle = fAdditionalLightSourceAngle[i];
        float c = angle == 0.0 ? 1.0 : dot(v, vecAdditionalLightSourceDirection[i].xyz);
        if (c < angle) continue;
        float range = fAdditionalLightSourceRange[i];
        float f = range > 0.0 ? max((range - distance) / range, 0.0) : 0.0;
        vec4 light = vecAdditionalLightSourceColor[i];
        vec4 contribution = nFalloffType[i] == 0 ? light * f * f : (f < 0.15 ? light * (1.0 - (0.15 - f) / 0.15) : light);
        contribution *= min(c - angle, 0.2) * 5.0 * max(dot(N, -v), k);
        sum = clamp(sum + contribution, 0.0, 1.0);
    }
    return sum;
}

//! vertex Default
void VertexMain()
{
    vec3 N = normalize(inNormal * mat3(matInverseWorld));
    vec3 world = (matWorld * inPosition).xyz;
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = Directional(N) + TotalAmbient + materialEmissive + AdditionalLights(world, N, 2, 0.5);
    oD1 = vec4(Specular(N, world));
    oFog = Fog((matWorldView * inPosition).z);
    oT0 = inTex0;
    oT1 = inTex1;
}

//! pixel Mud
vec4 PixelMain()
{
    vec4 t0 = texture(samp0, oT0.xy);
    vec4 t1 = texture(samp1, oT1.xy);
    // Mud covers the surface where its alpha, scaled by the intensity, is above one half.
    if (fMudIntensity * t1.a <= 0.5)
        return t0 * oD0 + oD1 * t0.a;
    return t1 * oD0;
}

//! technique Default_2_0
//! pass P0 vertex=Default pixel=Mud shader=2.0
//! technique Default_1_1
//! pass P0 vertex=Default pixel=Mud shader=1.1
