//! effect Dust 953
// Dust and smoke voxels: a puff tinted by the ground's colour picture at
// the place it rose (fDustUV), lit like the scene, and masked where the
// square reaches into the ground. The mask coordinate grows downward from
// the highest corner: fMaskingConstants = (greatest corner height, least
// mask coordinate, mask slope, unused).
//! common
//! include SceneUniforms
uniform vec4 fDustUV;
uniform vec4 fMaskingConstants;
uniform int nNumAdditionalLightSources;
uniform vec4 vecAdditionalLightSourcePos[2];
uniform vec4 vecAdditionalLightSourceColor[2];
uniform float fAdditionalLightSourceRange[2];
uniform vec4 vecAdditionalLightSourceDirection[2];
uniform float fAdditionalLightSourceAngle[2];
uniform int nFalloffType[2];

//! include SceneLights
#ifdef DEV_VERTEX
void MaskCoordinate(vec3 world)
{
#ifdef MASKED
    oT1 = vec4(0.5, (fMaskingConstants.x - world.z) * fMaskingConstants.z + fMaskingConstants.y, 0.0, 1.0);
#endif
}
#endif

//! vertex Dust
void VertexMain()
{
    vec3 N = normalize(inNormal * mat3(matInverseWorld));
    vec3 world = (matWorld * inPosition).xyz;
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = clamp(Directional(N) + materialDiffuse * AdditionalLights(world, N, 2, 0.5) + TotalAmbient
        + materialEmissive, 0.0, 1.0);
    oFog = Fog((matWorldView * inPosition).z);
    oT0 = inTex0;
    oT2 = fDustUV;
    MaskCoordinate(world);
}

//! vertex Smoke
void VertexMain()
{
    vec3 world = (matWorld * inPosition).xyz;
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = materialEmissive;
    oFog = Fog((matWorldView * inPosition).z);
    oT0 = inTex0;
    MaskCoordinate(world);
}

//! pixel Dust
vec4 PixelMain()
{
    vec4 c = texture(samp0, oT0.xy) * oD0;
#ifdef COLOURED
    c *= texture(samp2, oT2.xy);
#endif
#ifdef MASKED
    c.a *= texture(samp1, oT1.xy).a;
#endif
    return c;
}

//! pixel Smoke
vec4 PixelMain()
{
    vec4 t = texture(samp0, oT0.xy);
    vec4 c = vec4(clamp(t.rgb - oD0.rgb, 0.0, 1.0), t.a * oD0.a);
#ifdef MASKED
    c.a *= texture(samp1, oT1.xy).a;
#endif
    return c;
}

//! technique SmokeVoxel
//! pass P0 vertex=Smoke pixel=Smoke shader=1.1
//! technique SmokeVoxelMask
//! pass P0 vertex=Smoke pixel=Smoke shader=1.1 define=MASKED
//! technique DustVoxel_2_0
//! pass P0 vertex=Dust pixel=Dust shader=2.0 define=COLOURED
//! technique DustVoxel_1_1
//! pass P0 vertex=Dust pixel=Dust shader=1.1 define=COLOURED
//! technique DustVoxelMask_2_0
//! pass P0 vertex=Dust pixel=Dust shader=2.0 define=COLOURED define=MASKED
//! technique DustVoxelMask_1_1
//! pass P0 vertex=Dust pixel=Dust shader=1.1 define=COLOURED define=MASKED
//! technique DustVoxelNoColor_2_0
//! pass P0 vertex=Dust pixel=Dust shader=2.0
//! technique DustVoxelNoColor_1_1
//! pass P0 vertex=Dust pixel=Dust shader=1.1
//! technique DustVoxelMaskNoColor_2_0
//! pass P0 vertex=Dust pixel=Dust shader=2.0 define=MASKED
//! technique DustVoxelMaskNoColor_1_1
//! pass P0 vertex=Dust pixel=Dust shader=1.1 define=MASKED
