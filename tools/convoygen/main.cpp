// convoygen FOLDER: writes the demo's convoy manifests "Convoy\Trucks.cvy",
// "Convoy\Vehicles.cvy" and "Convoy\Walkers.cvy" into the demo folder with the
// program's own manifest writer, after reading the models' records from its
// "Models" and the walkers' from its "AnimatedMeshes". It also writes the
// wheelchair game's physics settings at their defaults, with the program's
// own writer, so that the demo carries them and a run that changes none of
// them has nothing to add.
#include "routing/ConvoyManifest.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshProperties.h"
#include "wheelchair/WheelchairPhysics.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Member {
    int nType;
    std::string name;
};

// The record of a member: a vehicle by its mesh name, a walker by its
// record's name (read from its file). Null when there is none.
void* RecordOf(const Member& member)
{
    if (member.nType == CONVOYMEMBER::kMesh)
        return CMeshProperties::GetByMeshName(member.name.c_str());
    return CAnimatedMeshProperties::FindOrRead(member.name.c_str());
}

// A manifest of the members, front first; false when a record is missing
// or the file could not be written.
bool WriteManifest(const char* pszName, float fSpeed, float fSpacing, const std::vector<Member>& members)
{
    CConvoyManifest manifest(pszName, fSpeed);
    manifest.SetSpacing(fSpacing);
    for (const Member& m : members) {
        CONVOYMEMBER member;
        member.nType = m.nType;
        member.pProperties = RecordOf(m);
        if (!member.pProperties) {
            std::fprintf(stderr, "convoygen: no record \"%s\"\n", m.name.c_str());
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

std::vector<Member> Vehicles(const std::vector<std::string>& meshNames)
{
    std::vector<Member> members;
    for (const std::string& name : meshNames)
        members.push_back({CONVOYMEMBER::kMesh, name});
    return members;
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
    const Member walker{CONVOYMEMBER::kAnimatedMesh, "Patroller"};
    // The program lists the manifests by file name and preselects the first:
    // the trucks, which can follow a street path, sort first.
    const bool bWritten =
        WriteManifest("Trucks", 4.0f, 10.0f, Vehicles({"ConvoyTruck", "ConvoyTruck", "ConvoyTruck"})) &&
        WriteManifest("Vehicles", 5.0f, 14.0f, Vehicles({"ConvoyTruck", "DrivenTruck"})) &&
        WriteManifest("Walkers", 1.0f, 3.0f, {walker, walker, walker, walker}) &&
        CWheelchairPhysics::Save();
    // The records are left as they are: deleting them would write them back.
    return bWritten ? 0 : 1;
}
