// The player vehicle of game mode 0: one vehicle for the local user at the
// start of the current mission, which serves as the race course.
#pragma once

class CVehicle;

// Replaces every vehicle by one at the current mission's first waypoint,
// standing on the terrain, selected and followed by the driver's chase
// camera. Null, with the scene unchanged, without a current mission, a
// first waypoint or a ground-vehicle record.
CVehicle* ResetPlayerVehicle();
