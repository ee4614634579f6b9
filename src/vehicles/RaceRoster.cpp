/*
 * Builds the default roster, in which a default vehicle that is also in the vehicle list stands
 * twice, as the player's and as an opponent's; without a default vehicle it is empty.
 */
#include "vehicles/RaceRoster.h"

#include "scene/meshes/MeshProperties.h"

std::vector<CMeshProperties*> CRaceRoster::DefaultEntries()
{
    std::vector<CMeshProperties*> entries;
    CMeshProperties* pDefault = CMeshProperties::GetDefaultVehicle();
    if (!pDefault)
        return entries;
    entries.push_back(pDefault);
    for (CMeshProperties* p = CMeshProperties::GetFirstVehicle(); p; p = p->GetNextVehicle())
        entries.push_back(p);
    return entries;
}
