//! effect Lights 981
// Scene objects lit by the sun and the placed lights: plain, normal-mapped,
// tyre dirt sprites and shadow volumes.
//! common
//! include SceneUniforms
uniform mat4 matProj;
uniform vec4 vecLightPosition;
uniform float fViewportHeight;
uniform float fYViewAngle = 0.785;
uniform int nNumAdditionalLightSources;
uniform vec4 vecAdditionalLightSourcePos[8];
uniform vec4 vecAdditionalLightSourceColor[8];
uniform float fAdditionalLightSourceRange[8];
uniform vec4 vecAdditionalLightSourceDirection[8];
uniform float fAdditionalLightSourceAngle[8];
uniform int nFalloffType[8];

//! include SceneLights
float SpriteSize(float s, float z) { return min(fViewportHeight * s * (0.785 / fYViewAngle) / abs(z), 300.0); }

//! vertex Default
void VertexMain()
{
    vec3 N = normalize(inNormal * mat3(matInverseWorld));
    vec3 world = (matWorld * inPosition).xyz;
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = clamp(Directional(N) + materialDiffuse * AdditionalLights(world, N, LIGHT_ROOM, 0.0) + TotalAmbient
        + materialEmissive, 0.0, 1.0);
    oD1 = vec4(Specular(N, world));
    oFog = Fog((matWorldView * inPosition).z);
    oT0 = inTex0;
    oT1 = inTex1;
}

//! vertex NormalMap
out vec3 lightInTangentSpace;
void VertexMain()
{
    vec3 N = normalize(inNormal * mat3(matInverseWorld));
    vec3 T = normalize(inTangent * mat3(matInverseWorld));
    vec3 B = normalize(inBinormal * mat3(matInverseWorld));
    vec3 world = (matWorld * inPosition).xyz;
    vec3 toLight = vecLightPosition.xyz - world;
    lightInTangentSpace = normalize(vec3(dot(toLight, T), dot(toLight, B), dot(toLight, N)));
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = clamp(materialDiffuse * AdditionalLights(world, N, LIGHT_ROOM, 0.0), 0.0, 1.0);
    oFog = Fog((matWorldView * inPosition).z);
    oT0 = inTex0;
    oT1 = inTex1;
}

//! pixel NormalMap
in vec3 lightInTangentSpace;
vec4 PixelMain()
{
    vec4 t = texture(samp0, oT0.xy);
    vec3 m = 2.0 * texture(samp1, oT1.xy).rgb - 1.0;
    vec4 lit = dot(m, lightInTangentSpace) * TotalDiffuse + oD0 + TotalAmbient;
#ifdef WITH_EMISSIVE
    lit += materialEmissive;
#endif
    float d = clamp(lit, 0.0, 1.0).r;
    return t * d;
}

//! vertex Dirt
void VertexMain()
{
    vec3 world = (matWorld * inPosition).xyz;
    vec4 view = matWorldView * inPosition;
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = TotalAmbient + AdditionalLights(world, vec3(0.0, 0.0, 1.0), 1, 0.0);
    oFog = Fog(view.z);
    oT0 = inTex0;
    SetPointSize(SpriteSize(1.0, view.z));
}

//! vertex Shadow
void VertexMain()
{
    vec4 view = matWorldView * inPosition;
    // Shadow volumes end at the fog distance.
    view.z = min(view.z, fFogEnd);
    SetClipPosition(matProj * view);
}

//! pixel White
vec4 PixelMain() { return vec4(1.0); }

//! technique Default_2_0
//! pass P0 vertex=Default shader=2.0 define=LIGHT_ROOM=8
//! technique Default_1_1
//! pass P0 vertex=Default shader=1.1 define=LIGHT_ROOM=1
//! technique NormalMap_2_0
//! pass P0 vertex=NormalMap pixel=NormalMap shader=2.0 define=LIGHT_ROOM=8 define=WITH_EMISSIVE=1
//! technique NormalMap_1_1
//! pass P0 vertex=NormalMap pixel=NormalMap shader=1.1 define=LIGHT_ROOM=2
//! technique Dirt_2_0
//! pass P0 vertex=Dirt shader=2.0
//! technique Dirt_1_1
//! pass P0 vertex=Dirt shader=1.1
//! technique Shadow_1_1
//! pass P0 vertex=Shadow pixel=White shader=1.1
