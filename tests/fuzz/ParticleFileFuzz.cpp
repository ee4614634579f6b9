// Particle-system files of any bytes: a type read has a particle count the
// buffer can hold and numbers the particles can use, and writes and reads
// back the same.
#include "FuzzFolder.h"
#include "environment/ParticleSystem.h"
#include "scene/render/TextureCache.h"

#include <cmath>

// No device here: a type never holds a texture to give back.
void CTextureCache::Release() {}

namespace {

bool ReadType(const char* path, CParticleSystemType* pType)
{
    CXmlDocument doc;
    if (doc.Load(path) != S_OK)
        return false;
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE)
        return false;
    CParticleSystem::ReadType(&doc, root, pType);
    doc.ReleaseNode(root);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::EnterScratchFolder("particle");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::WriteBytes("input.par", data, size);
    CParticleSystemType type;
    if (!ReadType("input.par", &type))
        return 0;
    if (type.NumParticles < 1 || type.NumParticles > CParticleSystemType::kMaxParticles ||
        !std::isfinite(type.MinLifespan) || !std::isfinite(type.MaxLifespan) || !std::isfinite(type.MinVelocity.x))
        std::abort();
    CXmlDocument out;
    XMLNODE root = out.AddElement(nullptr, "ParticleSystem", nullptr);
    CParticleSystem::WriteType(&out, root, &type);
    out.ReleaseNode(root);
    if (out.Save("output.par") != S_OK)
        std::abort();
    CParticleSystemType back;
    if (!ReadType("output.par", &back) || back.NumParticles != type.NumParticles)
        std::abort();
    return 0;
}
