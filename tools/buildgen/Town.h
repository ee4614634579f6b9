// The demo town: the scene "Scenes\town.mob" of the demo folder with a few
// hundred generated buildings on the flat ground around the town centre,
// written as "Scenes\demotown.mob". Runs in the demo folder, whose atlas
// description the generator reads.
#pragma once

namespace buildgen {

// The number of buildings written, or -1 when a file could not be read or
// written.
int WriteTown(unsigned seed);

} // namespace buildgen
