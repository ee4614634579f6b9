// meshgen FOLDER [ANIMATED ICONS]: writes the demo models (X files), their
// textures (PNG) and their records (".smp") into the folder; the animated
// figure with its texture, skinning effect and record (".amp") into ANIMATED
// and the animated figures' map icons into ICONS.
#include "meshgen/Models.h"
#include "meshgen/SkinnedModels.h"
#include "meshgen/Textures.h"
#include "meshgen/WheelchairModels.h"

#include <cstdio>
#include <fstream>

namespace {

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "Usage: meshgen FOLDER [ANIMATED ICONS]\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!meshgen::WriteTextures(folder)) {
        std::fprintf(stderr, "meshgen: cannot write the textures into %s\n", folder.c_str());
        return 1;
    }
    std::vector<meshgen::DemoModel> models = meshgen::DemoModels();
    for (meshgen::DemoModel& model : meshgen::WheelchairGameModels())
        models.push_back(std::move(model));
    for (const meshgen::DemoModel& model : models) {
        const std::string base = folder + "/" + model.meshName;
        if (!WriteText(base + ".x", meshgen::WriteXText(model.frames)) ||
            !WriteText(base + ".smp", meshgen::RecordText(model))) {
            std::fprintf(stderr, "meshgen: cannot write %s\n", base.c_str());
            return 1;
        }
    }
    for (const meshgen::DemoRecord& record : meshgen::DemoExtraRecords()) {
        if (!WriteText(folder + "/" + record.meshName + ".smp", meshgen::RecordText(record))) {
            std::fprintf(stderr, "meshgen: cannot write %s\n", record.meshName.c_str());
            return 1;
        }
    }
    if (argc == 4 && (!meshgen::WriteAnimatedMeshes(argv[2]) || !meshgen::WriteWheelchair(argv[2]) || !meshgen::WriteFigureIcons(argv[3]) ||
                      !meshgen::WriteTreeIcons(argv[3]))) {
        std::fprintf(stderr, "meshgen: cannot write the animated meshes into %s and %s\n", argv[2], argv[3]);
        return 1;
    }
    return 0;
}
