// The ".par" attributes of a particle-system type, read and written.
#include "environment/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// A value that is not a number, or beyond any speed, size, colour or
// lifespan of a particle, reads as an absent one, said once: a lifespan of
// NaN would make a system that never ends, and the editor would write it
// back.
bool IsSane(CXmlDocument* pDoc, const char* pszName, float f)
{
    // The message text promises the 0, but the caller has to put it in: this call just judges the
    // number and names the file and attribute. A caller that ignored a false result would keep the
    // bad value.
    return IsFileNumberInRange(pDoc->GetPath(), pszName, f, kAnyCoordinate, "0 is used");
}

} // namespace

// Fills the settings of an existing record from the attributes of root. The record's name, texture
// entry, vertex buffer and place in the list stay as they were. The constructor's defaults do not
// survive for an attribute the file lacks: without MinLifespan and MaxLifespan the record gets 0
// and 0, not 0.5 and 1.0.
void CParticleSystem::ReadType(CXmlDocument* pDoc, XMLNODE root, CParticleSystemType* t)
{
    auto i = [&](const char* name) { return pDoc->GetIntAttribute(root, name, 0); };
    auto f = [&](const char* name) {
        const float value = pDoc->GetFloatAttribute(root, name, 0);
        return IsSane(pDoc, name, value) ? value : 0.0f;
    };
    auto v = [&](const char* name) {
        // One bad component discards the whole vector: (3, NaN, 5) becomes (0, 0, 0), not (3, 0,
        // 5), so no direction is made up from the remaining parts.
        const D3DXVECTOR3 value = pDoc->GetVector3Attribute(root, name);
        return IsSane(pDoc, name, value.x) && IsSane(pDoc, name, value.y) && IsSane(pDoc, name, value.z)
                   ? value
                   : D3DXVECTOR3(0, 0, 0);
    };
    // The count sizes the system's particle arrays.
    t->NumParticles = pDoc->GetCheckedIntAttribute(root, "NumParticles", 1, 1, CParticleSystemType::kMaxParticles);
    t->ColorOp = i("ColorOp");
    t->DestBlend = i("DestBlend");
    t->MinVelocity = v("MinVelocity");
    t->MaxVelocity = v("MaxVelocity");
    t->MinRandomVelocity = v("MinRandomVelocity");
    t->MaxRandomVelocity = v("MaxRandomVelocity");
    // Each bound is checked by itself; nothing here compares a minimum with its maximum, so code
    // that picks between the two must not rely on their order.
    t->MinLifespan = f("MinLifespan");
    t->MaxLifespan = f("MaxLifespan");
    t->MinStartSize = f("MinStartSize");
    t->MaxStartSize = f("MaxStartSize");
    t->MinEndSize = f("MinEndSize");
    t->MaxEndSize = f("MaxEndSize");
    t->MinRed = f("MinRed");
    t->MaxRed = f("MaxRed");
    t->MinGreen = f("MinGreen");
    t->MaxGreen = f("MaxGreen");
    t->MinBlue = f("MinBlue");
    t->MaxBlue = f("MaxBlue");
    t->MinAlpha = f("MinAlpha");
    t->MaxAlpha = f("MaxAlpha");
    t->MinStartPosition = v("MinStartPosition");
    t->MaxStartPosition = v("MaxStartPosition");
    t->Acceleration = v("Acceleration");
    t->TerrainZ = i("TerrainZ");
    t->Cyclical = i("Cyclical");
    t->SphericalDistribution = i("SphericalDistribution");
    t->BindVelocity = i("BindVelocity");
    // The fallback equals the constructor's default and applies when no file name comes back.
    const std::string texture = pDoc->GetFileNameAttribute(root, "TextureFile").value_or("\\Particle.tga");
    // The copy is cut to the array: at most 259 characters and the terminating zero.
    std::snprintf(t->TextureFile, sizeof t->TextureFile, "%s", texture.c_str());
}

// Mirrors ReadType attribute by attribute. The names must match its names letter for letter,
// because a setting it cannot find reads as 0: MinAlpha and MaxAlpha written under other names
// would come back as 0 instead of 1. A new setting therefore needs a line in both methods.
void CParticleSystem::WriteType(CXmlDocument* pDoc, XMLNODE root, const CParticleSystemType* t)
{
    // Values go out as they stand in the record; the range checks happen when ReadType loads them
    // again.
    pDoc->SetIntAttribute(root, "NumParticles", t->NumParticles);
    pDoc->SetIntAttribute(root, "ColorOp", t->ColorOp);
    pDoc->SetIntAttribute(root, "DestBlend", t->DestBlend);
    pDoc->SetVector3Attribute(root, "MinVelocity", &t->MinVelocity);
    pDoc->SetVector3Attribute(root, "MaxVelocity", &t->MaxVelocity);
    pDoc->SetVector3Attribute(root, "MinRandomVelocity", &t->MinRandomVelocity);
    pDoc->SetVector3Attribute(root, "MaxRandomVelocity", &t->MaxRandomVelocity);
    pDoc->SetFloatAttribute(root, "MinLifespan", t->MinLifespan);
    pDoc->SetFloatAttribute(root, "MaxLifespan", t->MaxLifespan);
    pDoc->SetFloatAttribute(root, "MinStartSize", t->MinStartSize);
    pDoc->SetFloatAttribute(root, "MaxStartSize", t->MaxStartSize);
    pDoc->SetFloatAttribute(root, "MinEndSize", t->MinEndSize);
    pDoc->SetFloatAttribute(root, "MaxEndSize", t->MaxEndSize);
    pDoc->SetFloatAttribute(root, "MinRed", t->MinRed);
    pDoc->SetFloatAttribute(root, "MaxRed", t->MaxRed);
    pDoc->SetFloatAttribute(root, "MinGreen", t->MinGreen);
    pDoc->SetFloatAttribute(root, "MaxGreen", t->MaxGreen);
    pDoc->SetFloatAttribute(root, "MinBlue", t->MinBlue);
    pDoc->SetFloatAttribute(root, "MaxBlue", t->MaxBlue);
    pDoc->SetFloatAttribute(root, "MinAlpha", t->MinAlpha);
    pDoc->SetFloatAttribute(root, "MaxAlpha", t->MaxAlpha);
    pDoc->SetVector3Attribute(root, "MinStartPosition", &t->MinStartPosition);
    pDoc->SetVector3Attribute(root, "MaxStartPosition", &t->MaxStartPosition);
    pDoc->SetVector3Attribute(root, "Acceleration", &t->Acceleration);
    pDoc->SetIntAttribute(root, "TerrainZ", t->TerrainZ);
    pDoc->SetIntAttribute(root, "Cyclical", t->Cyclical);
    pDoc->SetIntAttribute(root, "SphericalDistribution", t->SphericalDistribution);
    pDoc->SetIntAttribute(root, "BindVelocity", t->BindVelocity);
    pDoc->SetAttribute(root, "TextureFile", t->TextureFile);
}

