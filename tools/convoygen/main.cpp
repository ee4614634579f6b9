// convoygen FOLDER: writes the demo's convoy manifests "Convoy\Trucks.cvy"
// and "Convoy\Mixed.cvy" into the demo folder with the program's own
// manifest writer, after reading the models' records from its "Models".
#include "routing/ConvoyManifest.h"
#include "scene/MeshProperties.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A manifest of the named records, front first; false when a record is
// missing or the file could not be written.
bool WriteManifest(const char* pszName, float fSpeed, float fSpacing, const std::vector<std::string>& members)
{
    CConvoyManifest manifest(pszName, fSpeed);
    manifest.SetSpacing(fSpacing);
    for (const std::string& meshName : members) {
        CONVOYMEMBER member;
        member.pProperties = CMeshProperties::GetByMeshName(meshName.c_str());
        if (!member.pProperties) {
            std::fprintf(stderr, "convoygen: no record \"%s\"\n", meshName.c_str());
            return false;
        }
        manifest.AddMember(member);
    }
    if (!manifest.Save()) {
        std::fprintf(stderr, "convoygen: cannot write the manifest \"%s\"\n", pszName);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: convoygen FOLDER\n");
        return 2;
    }
    // The records and manifests are found relative to the working folder.
    std::filesystem::current_path(argv[1]);
    CMeshProperties::LoadAll();
    const bool bWritten = WriteManifest("Trucks", 4.0f, 10.0f, {"ConvoyTruck", "ConvoyTruck", "ConvoyTruck"}) &&
                          WriteManifest("Mixed", 5.0f, 14.0f, {"ConvoyTruck", "DrivenTruck"});
    // The records are left as they are: deleting them would write them back.
    return bWritten ? 0 : 1;
}
