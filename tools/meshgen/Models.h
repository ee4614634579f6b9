// The demo's models: each an X file of frames and meshes, and the record
// that names it. Vehicles and aircraft point their nose along +x.
#pragma once

#include "meshgen/XModel.h"

#include <string>
#include <vector>

namespace meshgen {

struct DemoModel {
    std::string meshName; // the record's name; the X file is this + ".x"
    std::vector<XFrame> frames;
    int recordClass = 6; // kind of scene object made from the record
};

std::vector<DemoModel> DemoModels();

// The ".smp" record of a model: its X file, defaults for everything else.
std::string RecordText(const DemoModel& model);

} // namespace meshgen
