//! effect Terrain 955
// The ground: lit by the sun, the ambient light and the placed lights near
// it, coloured by the height ramp and the mottling (Gradient, whose colour
// comes from the texture stages) or by the layer profile's textures blended
// by its control texture (CustomBitmap, CustomBitmapWithGradient).
//! common
//! include SceneUniforms
uniform float fScaleX[4];
uniform float fScaleY[4];
uniform float fOffsetX[4];
uniform float fOffsetY[4];
uniform vec4 fCustomUV;
uniform float fMaxElevation = 1.0;
uniform int nNumAdditionalLightSources;
uniform vec4 vecAdditionalLightSourcePos[16];
uniform vec4 vecAdditionalLightSourceColor[16];
uniform float fAdditionalLightSourceRange[16];
uniform vec4 vecAdditionalLightSourceDirection[16];
uniform float fAdditionalLightSourceAngle[16];
uniform int nFalloffType[16];

float Fog(float z) { return clamp((fFogEnd - z) * fRcpFogEndMinusFogStart, 0.0, 1.0); }
vec4 AdditionalLights(vec3 p, vec3 N, int room)
{
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 16; ++i) {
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
        vec4 decay = nFalloffType[i] == 0 ? light * f * f : (f < 0.15 ? light * (1.0 - (0.15 - f) / 0.15) : light);
        sum += decay * min(c - angle, 0.2) * 5.0 * max(dot(N, -v), 0.5);
    }
    return clamp(sum, 0.0, 1.0);
}
// A place on the height ramp: water at 0.05, land from 0.15 up.
vec4 GradientCoordinate(float z)
{
    return vec4(z <= 0.0 ? 0.05 : min(0.15 + z / fMaxElevation, 0.99), 0.5, 0.0, 1.0);
}
vec4 Tiled(vec3 world, int layer)
{
    return vec4(world.xy * vec2(fScaleX[layer], fScaleY[layer]) + vec2(fOffsetX[layer], fOffsetY[layer]), 0.0, 1.0);
}
#ifdef DEV_VERTEX
// The lighting every technique shares; returns the world position.
vec3 LightVertex()
{
    vec3 N = normalize(inNormal * mat3(matInverseWorld));
    vec3 world = (matWorld * inPosition).xyz;
    SetClipPosition(matWorldViewProj * inPosition);
    vec3 L = -vecLight.xyz;
    oD0 = clamp(max(dot(N, L), 0.0) * TotalDiffuse + materialDiffuse * AdditionalLights(world, N, LIGHT_ROOM)
        + TotalAmbient + materialEmissive, 0.0, 1.0);
    // The alpha carries the tile's fade-in.
    oD0.a = materialDiffuse.a;
    vec3 H = normalize(normalize(vecEyePoint.xyz - world) - vecLight.xyz);
    float nl = dot(N, L), nh = dot(N, H);
    oD1 = (nl < 0.0 || nh < 0.0) ? vec4(0.0) : pow(nh, fSpecularPower) * materialSpecular;
    oFog = Fog((matWorldView * inPosition).z);
    return world;
}
#endif

//! vertex Gradient
void VertexMain()
{
    vec3 world = LightVertex();
    oT0 = GradientCoordinate(world.z);
    oT1 = Tiled(world, 1);
}

//! vertex CustomBitmap
void VertexMain()
{
    vec3 world = LightVertex();
    oT0 = Tiled(world, 0);
    oT1 = Tiled(world, 1);
    oT2 = Tiled(world, 2);
    oT3 = vec4(world.xy * fCustomUV.xy, 0.0, 1.0);
}

//! vertex CustomBitmapWithGradient
void VertexMain()
{
    vec3 world = LightVertex();
    oT0 = GradientCoordinate(world.z);
    oT1 = Tiled(world, 1);
    oT2 = Tiled(world, 2);
    oT3 = vec4(world.xy * fCustomUV.xy, 0.0, 1.0);
}

//! pixel LayerBlend
// The control texture chooses per point: red picks layer 1 over layer 0,
// green layer 2 over both; the layers' alpha masks the highlight.
vec4 PixelMain()
{
    vec4 c0 = texture(samp0, oT0.xy), c1 = texture(samp1, oT1.xy);
    vec4 c2 = texture(samp2, oT2.xy), c3 = texture(samp3, oT3.xy);
    vec4 c = ((1.0 - c3.g) * ((1.0 - c3.r) * c0 + c3.r * c1) + c3.g * c2) * oD0;
    c.rgb += c.a * oD1.rgb;
    c.a = oD0.a;
    return c;
}

//! technique Gradient_2_0
//! pass P0 vertex=Gradient shader=2.0 define=LIGHT_ROOM=16
//! technique Gradient_1_1
//! pass P0 vertex=Gradient shader=1.1 define=LIGHT_ROOM=2
//! technique CustomBitmap_2_0
//! pass P0 vertex=CustomBitmap pixel=LayerBlend shader=2.0 define=LIGHT_ROOM=16
//! technique CustomBitmap_1_1
//! pass P0 vertex=CustomBitmap pixel=LayerBlend shader=1.1 define=LIGHT_ROOM=2
//! technique CustomBitmapWithGradient_2_0
//! pass P0 vertex=CustomBitmapWithGradient pixel=LayerBlend shader=2.0 define=LIGHT_ROOM=16
//! technique CustomBitmapWithGradient_1_1
//! pass P0 vertex=CustomBitmapWithGradient pixel=LayerBlend shader=1.1 define=LIGHT_ROOM=2
