// What the convoy manifest reader reaches outside its file, in the fuzz
// build: the manifest list, and the mesh records its members name. A member
// named "Truck" (in any case) has a record, and so has the empty name, which
// is what that record's name writes back as; any other name has none.
#include "routing/ConvoyManifest.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshProperties.h"

#include <strings.h>

CConvoyManifest* CConvoyManifest::s_pFirst = nullptr;
int CConvoyManifest::s_nCount = 0;
CConvoyManifest* CConvoyManifest::s_pCurrent = nullptr;

CConvoyManifest::CConvoyManifest() : m_strName(kDefaultName), m_bValid(true) {}
CConvoyManifest::CConvoyManifest(const char* pszPath) { Read(pszPath); }
CConvoyManifest::~CConvoyManifest() = default;

namespace {

// Only its address and its (empty) name are ever used.
alignas(CMeshProperties) unsigned char g_truck[sizeof(CMeshProperties)] = {};

} // namespace

CMeshProperties* CMeshProperties::GetByMeshName(const char* name)
{
    const bool bTruck = name && (strcasecmp(name, "Truck") == 0 || *name == '\0');
    return bTruck ? reinterpret_cast<CMeshProperties*>(g_truck) : nullptr;
}

CAnimatedMeshProperties* CAnimatedMeshProperties::FindOrRead(const char*) { return nullptr; }
