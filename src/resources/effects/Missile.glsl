//! effect Missile 980
// The missile's smoke trail. Each ring vertex moves out from its ring's
// centre at its growth speed and its texture v follows its age, so the
// tube widens and fades on the GPU. Texture coordinates: 0 (u, age),
// 1 (birth time, inverse life span), 2 (growth, spare); the normal holds
// the outward direction.
//! common
//! include SceneUniforms
uniform float m_fTime;
uniform float fLifespan = 3.25;
uniform int nNumAdditionalLightSources;
uniform vec4 vecAdditionalLightSourcePos[3];
uniform vec4 vecAdditionalLightSourceColor[3];
uniform float fAdditionalLightSourceRange[3];
uniform vec4 vecAdditionalLightSourceDirection[3];
uniform float fAdditionalLightSourceAngle[3];
uniform int nFalloffType[3];

//! include SceneLights
vec4 Green(vec4 c) { return vec4(0.0, 0.75 * c.r + 0.15 * c.g + 0.1 * c.b, 0.0, c.a); }
vec4 Grey(vec4 c) { float y = 0.75 * c.r + 0.15 * c.g + 0.1 * c.b; return vec4(y, y, y, c.a); }

//! vertex Trail
void VertexMain()
{
    float age = m_fTime - inTex1.x;
    vec4 p = vec4(inPosition.xyz + inNormal * age * inTex2.x, 1.0);
    vec3 world = (matWorld * p).xyz;
    vec3 N = normalize(inNormal * mat3(matInverseWorld));
    SetClipPosition(matWorldViewProj * p);
    oD0 = clamp(Directional(N) + materialDiffuse * AdditionalLights(world, N, 3, 0.5) + TotalAmbient
        + materialEmissive, 0.0, 1.0);
    oD0.a = materialDiffuse.a;
    float z = (matWorldView * p).z;
    oFog = clamp((300.0 - z) / (300.0 - 144.1), 0.0, 1.0);
    oT0 = vec4(inTex0.x, min(inTex0.y + inTex1.y * age, 0.99), 0.0, 1.0);
}

//! pixel NightVision
vec4 PixelMain() { return Green(texture(samp0, oT0.xy) * oD0); }

//! pixel Infrared
vec4 PixelMain() { return Grey(texture(samp0, oT0.xy) * oD0); }

//! technique Default_2_0
//! pass P0 vertex=Trail shader=2.0
//! technique Default_1_1
//! pass P0 vertex=Trail shader=1.1
//! technique NightVision_2_0
//! pass P0 vertex=Trail pixel=NightVision shader=2.0
//! technique NightVision_1_1
//! pass P0 vertex=Trail pixel=NightVision shader=1.1
//! technique Infrared_2_0
//! pass P0 vertex=Trail pixel=Infrared shader=2.0
//! technique Infrared_1_1
//! pass P0 vertex=Trail pixel=Infrared shader=1.1
