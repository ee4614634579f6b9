//! effect Mesh 962
// Meshes with their texture and, on vehicles, mud over it.
//! common
//! include SceneUniforms
uniform float fMudIntensity;
uniform int nNumAdditionalLightSources;
uniform vec4 vecAdditionalLightSourcePos[2];
uniform vec4 vecAdditionalLightSourceColor[2];
uniform float fAdditionalLightSourceRange[2];
uniform vec4 vecAdditionalLightSourceDirection[2];
uniform float fAdditionalLightSourceAngle[2];
uniform int nFalloffType[2];

//! include SceneLights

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
    // The mud lies on the surface the way the body's own texture does: the
    // meshes carry one set of texture coordinates.
    oT1 = inTex0;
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
