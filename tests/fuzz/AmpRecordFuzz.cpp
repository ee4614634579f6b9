// Animated-mesh records (".amp") of any bytes: reading must give values a
// figure can have, an unchanged record must not be written, and a record
// written must read back the same.
#include "FuzzFolder.h"
#include "scene/animated/AnimatedMeshProperties.h"

#include <cmath>
#include <filesystem>

namespace {

void CheckSane(const CAnimatedMeshProperties& r)
{
    for (const float* f = &r.m_matTransform._11; f != &r.m_matTransform._11 + 16; ++f)
        if (!std::isfinite(*f))
            std::abort();
    if (!std::isfinite(r.m_fScalingFactor) || r.m_fScalingFactor <= 0 || !std::isfinite(r.m_fOriginFactor) ||
        !std::isfinite(r.m_vBoundingBoxMax.z))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::EnterScratchFolder("amp");
    std::filesystem::create_directory("AnimatedMeshes");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::WriteBytes("AnimatedMeshes/Walker.amp", data, size);
    const auto written = std::filesystem::last_write_time("AnimatedMeshes/Walker.amp");
    auto* record = new CAnimatedMeshProperties("Walker");
    CheckSane(*record);
    record->WriteFile();
    if (std::filesystem::last_write_time("AnimatedMeshes/Walker.amp") != written)
        std::abort(); // nothing changed: nothing written
    const int animations = record->GetAnimationCount();
    record->m_fScalingFactor = 2.5f;
    const bool bSaved = record->WriteFile();
    CAnimatedMeshProperties::DeleteAll();
    if (!bSaved)
        return 0; // a damaged file is never written over
    auto* again = new CAnimatedMeshProperties("Walker");
    CheckSane(*again);
    if (again->m_fScalingFactor != 2.5f || again->GetAnimationCount() != animations)
        std::abort();
    CAnimatedMeshProperties::DeleteAll();
    return 0;
}
