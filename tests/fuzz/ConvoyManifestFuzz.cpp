// Convoy manifests of any bytes: the reader refuses or reads them, and a
// manifest read writes and reads back with the same members.
#include "FuzzFolder.h"
#include "routing/ConvoyManifest.h"

#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::EnterScratchFolder("convoy");
    std::filesystem::create_directory("Convoy");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::WriteBytes("Convoy/Trucks.cvy", data, size);
    int members = 0;
    {
        CConvoyManifest manifest("Convoy\\Trucks.cvy");
        if (!manifest.IsValid())
            return 0;
        members = manifest.GetMemberCount();
        manifest.SetName("Copy");
        if (!manifest.SaveIfChanged())
            std::abort();
    }
    CConvoyManifest copy("Convoy\\Copy.cvy");
    if (!copy.IsValid() || copy.GetMemberCount() != members)
        std::abort();
    return 0;
}
