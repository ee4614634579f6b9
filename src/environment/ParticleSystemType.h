// Particle-system types: the named recipe of one kind of particle effect
// (fire, smoke, exhaust, sparks...), read from one ".par" file of the
// "Particle" folder. Each record owns one texture entry and one vertex buffer
// holding every particle of the type once; all systems of the type share it
// and animate it on the graphics processor. The records form one list in load
// order, rebuilt at every device restore (CParticleSystem owns the loading).
#pragma once

#include "platform/gfx/D3D9.h"
#include "platform/math/D3DXMath.h"
#include "platform/win/WinTypes.h"

class CTextureCache;

// One particle as the vertex programs read it: a hardware layout of 60 bytes.
struct PARTICLEVERTEX {
    D3DXVECTOR3 vStartOffset;
    D3DXVECTOR3 vVelocity;
    D3DCOLOR color;
    float fLifespan;
    float fZero;
    float fStartSize;
    float fEndSize;
    float afUnused[4];
};
static_assert(sizeof(PARTICLEVERTEX) == 60, "the particle layout is fixed");

class CParticleSystemType {
public:
    static constexpr int kMaxParticles = 2500;
    static constexpr int kNameSize = 260;

    // The constructor's defaults, appended at the tail of the list, without
    // texture and vertex buffer.
    CParticleSystemType();
    ~CParticleSystemType();
    CParticleSystemType(const CParticleSystemType&) = delete;
    CParticleSystemType& operator=(const CParticleSystemType&) = delete;

    // The first record whose name equals name without regard to case.
    static CParticleSystemType* FindByName(const char* name);
    static CParticleSystemType* GetFirst() { return s_pHead; }
    CParticleSystemType* GetNext() const { return m_pNext; }
    static int GetCount();
    void SetName(const char* pszName);
    // Releases the texture entry and the vertex buffer.
    void ReleaseDeviceObjects();

    int NumParticles = 50;
    int ColorOp = 4;   // D3DTOP_MODULATE
    int DestBlend = 2; // D3DBLEND_ONE
    D3DXVECTOR3 MinVelocity{-1, -1, -1};
    D3DXVECTOR3 MaxVelocity{1, 1, 1};
    D3DXVECTOR3 MinRandomVelocity{0, 0, 0};
    D3DXVECTOR3 MaxRandomVelocity{0, 0, 0};
    float MinLifespan = 0.5f;
    float MaxLifespan = 1.0f;
    float MinStartSize = 0.15f;
    float MaxStartSize = 0.25f;
    float MinEndSize = 0.35f;
    float MaxEndSize = 0.5f;
    float MinRed = 0.5f, MaxRed = 1.0f;
    float MinGreen = 0.25f, MaxGreen = 0.5f;
    float MinBlue = 0, MaxBlue = 0;
    float MinAlpha = 1.0f, MaxAlpha = 1.0f;
    D3DXVECTOR3 MinStartPosition{0, 0, 0};
    D3DXVECTOR3 MaxStartPosition{0, 0, 0};
    D3DXVECTOR3 Acceleration{0, 0, 0};
    char TextureFile[kNameSize] = "\\Particle.tga";
    char name[kNameSize] = "\\Particle.par";
    int TerrainZ = 0;
    int Cyclical = 1;
    int SphericalDistribution = 0;
    int BindVelocity = 0;
    CTextureCache* pTexture = nullptr;
    IDirect3DVertexBuffer9* pVB = nullptr;

private:
    CParticleSystemType* m_pPrev = nullptr;
    CParticleSystemType* m_pNext = nullptr;

    static CParticleSystemType* s_pHead;
    static CParticleSystemType* s_pTail;
};
