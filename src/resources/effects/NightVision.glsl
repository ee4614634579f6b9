//! effect NightVision 960
// The night-vision (green) and infrared (grey) looks: every night-vision
// program adds half grey to the lighting and ends with the green conversion.
//! common
//! include SceneUniforms
uniform float fViewportHeight;
uniform float fYViewAngle = 0.785;
uniform float fScaleX[4];
uniform float fScaleY[4];
uniform float fOffsetX[4];
uniform float fOffsetY[4];
uniform vec4 fCustomUV;
uniform float fMaxElevation = 1.0;
uniform float fElapsedTime;
uniform float fProgress;
uniform float fGroundLevel;
uniform vec4 vecVelocity;
uniform vec4 vecAcceleration;
uniform vec4 vecRandomVelocity;
uniform vec4 fParticleColor[10];
uniform float fBlurUV = 0.0005;
uniform float fFocalLength = 1.0;
uniform float fMaxBlur = 0.2;
uniform int nNumAdditionalLightSources;
uniform vec4 vecAdditionalLightSourcePos[8];
uniform vec4 vecAdditionalLightSourceColor[8];
uniform float fAdditionalLightSourceRange[8];
uniform vec4 vecAdditionalLightSourceDirection[8];
uniform float fAdditionalLightSourceAngle[8];
uniform int nFalloffType[8];

//! include SceneLights
vec4 Green(vec4 c) { return vec4(0.0, 0.75 * c.r + 0.15 * c.g + 0.1 * c.b, 0.0, c.a); }
vec4 Grey(vec4 c) { float y = 0.75 * c.r + 0.15 * c.g + 0.1 * c.b; return vec4(y, y, y, c.a); }
float Remainder(float x, float y) { return x - y * trunc(x / y); }
float SpriteSize(float s, float z) { return min(fViewportHeight * s * (0.785 / fYViewAngle) / abs(z), 300.0); }

//! vertex Terrain
void VertexMain()
{
    vec3 N = normalize(inNormal * mat3(matInverseWorld));
    vec3 world = (matWorld * inPosition).xyz;
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = clamp(Directional(N) + materialDiffuse * AdditionalLights(world, N, LIGHT_ROOM, 0.5) + TotalAmbient
        + materialEmissive, 0.0, 1.0) + vec4(0.5, 0.5, 0.5, 0.0);
    oD1 = vec4(Specular(N, world));
    oFog = Fog((matWorldView * inPosition).z);
#ifdef GRADIENT
    // A place on the height gradient texture, and the mottling layer.
    oT0 = vec4(world.z <= 0.0 ? 0.05 : min(0.15 + world.z / fMaxElevation, 0.99), 0.5, 0.0, 1.0);
    oT1 = vec4(world.xy * vec2(fScaleX[1], fScaleY[1]) + vec2(fOffsetX[1], fOffsetY[1]), 0.0, 1.0);
#else
    oT0 = vec4(world.xy * vec2(fScaleX[0], fScaleY[0]) + vec2(fOffsetX[0], fOffsetY[0]), 0.0, 1.0);
    oT1 = vec4(world.xy * vec2(fScaleX[1], fScaleY[1]) + vec2(fOffsetX[1], fOffsetY[1]), 0.0, 1.0);
    oT2 = vec4(world.xy * vec2(fScaleX[2], fScaleY[2]) + vec2(fOffsetX[2], fOffsetY[2]), 0.0, 1.0);
    oT3 = vec4(world.xy * fCustomUV.xy, 0.0, 1.0);
#endif
}

//! pixel Terrain20
vec4 PixelMain()
{
    vec4 t0 = texture(samp0, oT0.xy), t1 = texture(samp1, oT1.xy);
#ifdef GRADIENT
    // The height gradient times the mottling, as the normal view shows the
    // ground. Stages 2 and 3 hold no layers here: an empty stage reads
    // white, and as a blend map it would put white over the whole ground.
    vec4 c = t0 * t1 * oD0;
#else
    vec4 t2 = texture(samp2, oT2.xy), t3 = texture(samp3, oT3.xy);
    vec4 c = ((1.0 - t3.g) * ((1.0 - t3.r) * t0 + t3.r * t1) + t3.g * t2) * oD0;
#endif
    c += c.a * oD1;
    c.a = oD0.a;
    return Green(c);
}

//! pixel Terrain11
vec4 PixelMain()
{
    vec4 c = texture(samp0, oT0.xy) * texture(samp1, oT1.xy) * oD0;
    c.a = oD0.a;
    return Green(c);
}

//! pixel TerrainInfrared
vec4 PixelMain() { return Grey(texture(samp0, oT0.xy) * oD0); }

//! vertex Default
void VertexMain()
{
    vec3 N = normalize(inNormal * mat3(matInverseWorld));
    vec3 world = (matWorld * inPosition).xyz;
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = min(Directional(N) + TotalAmbient + materialEmissive + AdditionalLights(world, N, LIGHT_ROOM, 0.5)
        + vec4(0.5, 0.5, 0.5, 0.0), 1.0);
    oD1 = vec4(Specular(N, world));
    oFog = Fog((matWorldView * inPosition).z);
    oT0 = inTex0;
}

//! pixel Default
vec4 PixelMain() { return Green(vec4(texture(samp0, TexCoord(oT0)).rgb, 1.0) * oD0); }

//! pixel DefaultTransparency
vec4 PixelMain() { return Green(texture(samp0, TexCoord(oT0)) * oD0); }

//! vertex Blur
void VertexMain()
{
    vec3 N = normalize(inNormal * mat3(matInverseWorld));
    vec4 clip = matWorldViewProj * inPosition;
    SetClipPosition(clip);
    float b = clamp(fBlurUV * clip.z * fFocalLength, 0.0, fMaxBlur);
    oT0 = inTex0 + vec4(0.0, -b, 0.0, 0.0);
    oT1 = inTex0 + vec4(-b, 0.0, 0.0, 0.0);
    oT2 = inTex0 + vec4(0.0, b, 0.0, 0.0);
    oT3 = inTex0 + vec4(b, 0.0, 0.0, 0.0);
    oD0 = Directional(N) + TotalAmbient + materialEmissive;
    oFog = Fog((matWorldView * inPosition).z);
}

//! pixel Blur
vec4 PixelMain()
{
    vec4 mean = (texture(samp0, oT0.xy) + texture(samp0, oT1.xy) + texture(samp0, oT2.xy) + texture(samp0, oT3.xy)) / 4.0;
    return mean * oD0;
}

//! vertex Particles
void VertexMain()
{
    vec4 unmoved = matWorldView * inPosition;
#if defined(EXHAUST)
    vec3 p = inPosition.xyz + inNormal * fElapsedTime + vecVelocity.xyz;
    int index = clamp(int(inDiffuse.b * 10.0), 0, 9);
    oD0 = vec4(fParticleColor[index].rgb + 0.5, materialEmissive.a);
    float size = inDiffuse.a;
#elif defined(CYCLICAL)
    float T = inTex0.x;
    float tau = Remainder(fElapsedTime, T);
    vec3 p = inPosition.xyz + inNormal * tau + vecAcceleration.xyz * tau * tau;
    p.z = max(p.z, fGroundLevel);
    oD0 = vec4(inDiffuse.rgb, (inDiffuse.a - (tau / T) * inDiffuse.a) * fProgress);
    float size = inTex1.x + (inTex1.y - inTex1.x) * tau;
#elif defined(DIRT)
    vec3 p = inPosition.xyz;
    oD0 = vec4(TotalAmbient.rgb + 0.5, TotalAmbient.a);
    float size = 1.0;
#else
    float t = fElapsedTime, T = inTex0.x;
    vec3 p = inPosition.xyz + inNormal * t + vecRandomVelocity.xyz * t + vecAcceleration.xyz * t * t;
    p.z = max(p.z, fGroundLevel);
    oD0 = vec4(inDiffuse.rgb, inDiffuse.a - (t / T) * inDiffuse.a * fProgress);
    float size = max(inTex1.x + (inTex1.y - inTex1.x) * t / T, 0.0);
#endif
    SetClipPosition(matWorldViewProj * vec4(p, 1.0));
    oT0 = inTex0;
    oFog = Fog(unmoved.z);
    SetPointSize(SpriteSize(size, unmoved.z));
}

//! vertex DefaultInfrared
void VertexMain()
{
    vec3 N = normalize(inNormal * mat3(matInverseWorld));
    SetClipPosition(matWorldViewProj * inPosition);
    oD0 = min(Directional(N) + TotalAmbient + materialEmissive, 1.0);
    oFog = Fog((matWorldView * inPosition).z);
    oT0 = inTex0;
}

//! pixel DefaultInfrared
// Textures seen in infrared carry their heat in alpha.
vec4 PixelMain() { return vec4(vec3(texture(samp0, oT0.xy).a), oD0.r); }

//! pixel ExplosionInfrared
vec4 PixelMain() { return Grey(texture(samp0, TexCoord(oT0)) * oD0); }

//! technique TerrainGradient_2_0
//! pass P0 vertex=Terrain pixel=Terrain20 shader=2.0 define=LIGHT_ROOM=8 define=GRADIENT=1
//! technique TerrainGradient_1_1
//! pass P0 vertex=Terrain pixel=Terrain11 shader=1.1 define=LIGHT_ROOM=2 define=GRADIENT=1
//! technique TerrainCustomBitmap_2_0
//! pass P0 vertex=Terrain pixel=Terrain20 shader=2.0 define=LIGHT_ROOM=8
//! technique TerrainCustomBitmap_1_1
//! pass P0 vertex=Terrain pixel=Terrain11 shader=1.1 define=LIGHT_ROOM=2
//! technique Default_2_0
//! pass P0 vertex=Default pixel=Default shader=2.0 define=LIGHT_ROOM=8
//! technique Default_1_1
//! pass P0 vertex=Default pixel=Default shader=1.1 define=LIGHT_ROOM=2
//! technique DefaultTransparency_2_0
//! pass P0 vertex=Default pixel=DefaultTransparency shader=2.0 define=LIGHT_ROOM=8
//! technique DefaultTransparency_1_1
//! pass P0 vertex=Default pixel=DefaultTransparency shader=1.1 define=LIGHT_ROOM=2
//! technique Blur
//! pass P0 vertex=Blur pixel=Blur shader=1.1
//! technique ExhaustEffect
//! pass P0 vertex=Particles pixel=DefaultTransparency shader=1.1 define=EXHAUST=1
//! technique CyclicalParticles
//! pass P0 vertex=Particles pixel=DefaultTransparency shader=1.1 define=CYCLICAL=1
//! technique Particles
//! pass P0 vertex=Particles pixel=DefaultTransparency shader=1.1
//! technique DirtEffect
//! pass P0 vertex=Particles pixel=DefaultTransparency shader=1.1 define=DIRT=1
//! technique DefaultInfrared
//! pass P0 vertex=DefaultInfrared pixel=DefaultInfrared shader=1.1
//! technique TerrainGradientInfrared_2_0
//! pass P0 vertex=Terrain pixel=TerrainInfrared shader=2.0 define=LIGHT_ROOM=8 define=GRADIENT=1
//! technique TerrainGradientInfrared_1_1
//! pass P0 vertex=Terrain pixel=TerrainInfrared shader=1.1 define=LIGHT_ROOM=2 define=GRADIENT=1
//! technique TerrainCustomBitmapInfrared_2_0
//! pass P0 vertex=Terrain pixel=TerrainInfrared shader=2.0 define=LIGHT_ROOM=8
//! technique TerrainCustomBitmapInfrared_1_1
//! pass P0 vertex=Terrain pixel=TerrainInfrared shader=1.1 define=LIGHT_ROOM=2
//! technique ExplosionInfrared
//! pass P0 vertex=DefaultInfrared pixel=ExplosionInfrared shader=1.1
//! technique CyclicalParticlesInfrared
//! pass P0 vertex=Particles pixel=ExplosionInfrared shader=1.1 define=CYCLICAL=1
//! technique ParticlesInfrared
//! pass P0 vertex=Particles pixel=ExplosionInfrared shader=1.1
