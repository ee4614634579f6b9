//! library SceneLights
// Fog, the sun and the placed lights, as every lit scene effect computes
// them. Needs SceneUniforms and the effect's additional-light arrays declared
// before it.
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
    for (int i = 0; i < vecAdditionalLightSourcePos.length(); ++i) {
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
