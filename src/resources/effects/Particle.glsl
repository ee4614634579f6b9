//! effect Particle 961
// Particle systems, exhaust, rotating debris and the mission tube. The
// vertex normal carries a particle's velocity, texture coordinate 0.x its
// life span and texture coordinate 1 its start and end size.
//! common
//! include SceneUniforms
uniform float fViewportHeight;
uniform float fYViewAngle = 0.785;
uniform float fElapsedTime;
uniform float fProgress;
uniform float fGroundLevel;
uniform vec4 vecVelocity;
uniform vec4 vecAcceleration;
uniform vec4 vecRandomVelocity;
uniform vec4 fParticleColor[10];
uniform float fMissionProgress;
uniform float fMissionLength;

float Fog(float z) { return clamp((fFogEnd - z) * fRcpFogEndMinusFogStart, 0.0, 1.0); }
float SpriteSize(float s, float z) { return min(fViewportHeight * s * (0.785 / fYViewAngle) / abs(z), 300.0); }
// The remainder with the sign of x, as the effects' modulo has.
float Remainder(float x, float y) { return x - y * trunc(x / y); }
#ifdef DEV_VERTEX
void PlaceSprite(vec4 position, float size)
{
    vec4 view = matWorldView * position;
    SetClipPosition(matWorldViewProj * position);
    oFog = Fog(view.z);
    SetPointSize(SpriteSize(size, view.z));
}
#endif

//! vertex Particles
void VertexMain()
{
    float t = fElapsedTime, T = inTex0.x;
    vec3 p = inPosition.xyz + inNormal * t + vecRandomVelocity.xyz * t + vecVelocity.xyz * t + vecAcceleration.xyz * t * t;
    p.z = max(p.z, fGroundLevel);
    float a = inDiffuse.a;
    oD0 = vec4(inDiffuse.rgb, a - (t / T) * a * fProgress);
    oT0 = inTex0;
    PlaceSprite(vec4(p, 1.0), max(inTex1.x + (inTex1.y - inTex1.x) * t / T, 0.0));
}

//! vertex CyclicalParticles
void VertexMain()
{
    float T = inTex0.x;
    float tau = Remainder(fElapsedTime, T);
    vec3 p = inPosition.xyz + inNormal * tau + vecVelocity.xyz * tau + vecAcceleration.xyz * tau * tau;
    p.z = max(p.z, fGroundLevel);
    float a = inDiffuse.a;
    oD0 = vec4(inDiffuse.rgb, (a - (tau / T) * a) * fProgress);
    oT0 = inTex0;
    PlaceSprite(vec4(p, 1.0), inTex1.x + (inTex1.y - inTex1.x) * tau);
}

//! vertex ExhaustEffect
void VertexMain()
{
    float t = fElapsedTime;
    vec3 p = inPosition.xyz + inNormal * t + vecVelocity.xyz;
    int index = clamp(int(inDiffuse.b * 10.0), 0, 9);
    oD0 = vec4(fParticleColor[index].rgb, materialEmissive.a);
    oT0 = inTex0;
    vec4 unmoved = matWorldView * inPosition;
    SetClipPosition(matWorldViewProj * vec4(p, 1.0));
    oFog = Fog(unmoved.z);
    SetPointSize(SpriteSize(inDiffuse.a, unmoved.z));
}

//! vertex Rotation
void VertexMain()
{
    float t = fElapsedTime;
    vec3 x = vec3(1.0, 0.0, 0.0), y = vec3(0.0, 1.0, 0.0), z = vec3(0.0, 0.0, 1.0);
    if (inTex1.x != 0.0) {
        float c = cos(inTex1.x), s = sin(inTex1.x);
        vec3 y2 = y * c + z * s; z = z * c - y * s; y = y2;
    }
    if (inTex1.y != 0.0) {
        float c = cos(inTex1.y), s = sin(inTex1.y);
        vec3 x2 = x * c + z * s; z = z * c - x * s; x = x2;
    }
    if (inTex2.x != 0.0) {
        float c = cos(t * inTex2.x), s = sin(t * inTex2.x);
        vec3 x2 = x * c + y * s; y = y * c - x * s; x = x2;
    }
    vec3 moved = (t + 10.0) * inNormal;
    vec3 translation = vec3(Remainder(moved.x, 175.0), Remainder(moved.y, 175.0), Remainder(moved.z, 175.0));
    // Rows x, y, z and the translation: the vertex as a row vector through them.
    vec4 p = vec4(inPosition.x * x + inPosition.y * y + inPosition.z * z + translation, 1.0);
    SetClipPosition(matWorldViewProj * p);
    oD0 = vec4(1.0, 1.0, 1.0, inDiffuse.a);
    oT0 = inTex0;
    oFog = Fog((matWorldView * p).z);
}

//! vertex MissionTube
void VertexMain()
{
    const float lookAhead = 40.0, threshold = 50.0, fadeRadius = 100.0;
    float distance = inNormal.x;
    float r = 0.0, alpha = 0.0;
    vec4 diffuse = TotalDiffuse, ambient = TotalAmbient;
    if (distance < fMissionProgress + lookAhead && fMissionProgress > 0.0) {
        r = clamp((fMissionProgress + lookAhead - distance) / threshold, 0.0, 1.0);
        alpha = clamp(1.0 - (Remainder(fMissionProgress, fMissionLength) + lookAhead - distance) / fadeRadius, 0.2, 1.0);
        diffuse = ambient = vec4(0.5);
    }
    vec3 N = normalize(vec3(inTex1.x, inNormal.y, inNormal.z) * mat3(matInverseWorld));
    oD0 = clamp(max(dot(N, -vecLight.xyz) * diffuse, 0.0) + ambient + materialEmissive, 0.0, 1.0);
    oT1 = vec4(r, alpha, 0.0, 0.0);
    SetClipPosition(matWorldViewProj * inPosition);
    oFog = Fog((matWorldView * inPosition).z);
}

//! pixel MissionTube
vec4 PixelMain()
{
    // Lit just ahead of the flight's progress, faint blue elsewhere.
    if (oT1.x >= 0.5)
        return clamp(vec4(oD0.rgb, oT1.y), 0.0, 1.0);
    return vec4(0.0, 0.0, 1.0, 0.2);
}

//! technique CyclicalParticles
//! pass P0 vertex=CyclicalParticles shader=1.1
//! technique Particles
//! pass P0 vertex=Particles shader=1.1
//! technique ExhaustEffect
//! pass P0 vertex=ExhaustEffect shader=1.1
//! technique Rotation
//! pass P0 vertex=Rotation shader=1.1
//! technique MissionTube
//! pass P0 vertex=MissionTube pixel=MissionTube shader=2.0
