// The windows of the table of openers with a field that takes a typed
// number, each with whether it has a "Cancel" button.
#pragma once

#include <string>
#include <vector>

namespace numberboxes {

struct TypedNumberHolder {
    const char* opener;
    bool bCancel;
};

inline const std::vector<TypedNumberHolder>& TypedNumberHolders()
{
    static const std::vector<TypedNumberHolder> kHolders = {
        {"LightingManager", false},
        {"ParticleEditor", false},
        {"VideoCapture", true},
        {"LightingManagerLightPage", false},
        {"StreetProperties", false},
        {"UavWaypointProperties", false},
        {"CasWaypointProperties", false},
        {"ConvoyWaypointProperties", false},
        {"FlightManager", false},
        {"NewCloud", true},
        {"EventTime", true},
        {"BuildingProperties", false},
    };
    return kHolders;
}

inline bool HoldsTypedNumbers(const std::string& opener)
{
    for (const TypedNumberHolder& holder : TypedNumberHolders())
        if (opener == holder.opener)
            return true;
    return false;
}

} // namespace numberboxes
