#include "vehicles/RaceRoster.h"

#include "scene/MeshProperties.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/Vehicle.h"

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

void OpenRaceRoster()
{
    CVehicle::DeleteAll();
    CRaceRoster roster;
    CreateRaceField(&roster);
}
