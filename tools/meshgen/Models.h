// The demo's models: each an X file of frames and meshes, and the record
// that names it. Vehicles and aircraft point their nose along +x.
#pragma once

#include "meshgen/XModel.h"

#include <string>
#include <vector>

namespace meshgen {

// What a record without a "Flags" attribute gets.
constexpr unsigned kDefaultRecordFlags = 0x80012;
// The record's mesh casts stencil shadows.
constexpr unsigned kCastsShadowFlag = 0x800000;

struct DemoModel {
    std::string meshName; // the record's name; the X file is this + ".x"
    std::vector<XFrame> frames;
    int recordClass = 6; // kind of scene object made from the record
    // The record's drawing and behaviour flags; written only when they
    // differ from what a record without them gets.
    unsigned flags = kDefaultRecordFlags;
    // The record's "ScalingFactor": world units per model unit. Written only
    // when it is not 1.
    float scalingFactor = 1;
};

std::vector<DemoModel> DemoModels();
// The forward observer's boards and the data-fusion symbols.
std::vector<DemoModel> ObserverModels();

// A further record of one of the models' X files, made into another class.
struct DemoRecord {
    std::string meshName;
    std::string xFile;
    int recordClass;
    float scalingFactor = 1;
    unsigned flags = kDefaultRecordFlags;
};

// Trucks parked in the demo scene are plain props, not vehicles; the
// convoys' driven truck is a driven convoy vehicle.
std::vector<DemoRecord> DemoExtraRecords();

// The ".smp" record of a model: its X file, defaults for everything else.
std::string RecordText(const DemoModel& model);
std::string RecordText(const DemoRecord& record);

} // namespace meshgen
