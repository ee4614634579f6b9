// What is driven on the race course (the current mission in game mode 0).
// Each set-up replaces every vehicle of the scene, with no simulation time
// passing while it does.
#pragma once

class CRaceRoster;
class CVehicle;

// One vehicle for the local user at the course start, standing on the
// terrain, selected and followed by the driver's chase camera. Null, with
// the scene unchanged, without a current mission, a first waypoint or a
// ground-vehicle record.
CVehicle* ResetPlayerVehicle();

// The roster's vehicles in one row 12 apart, 12 ahead of the start and
// centred on the course: the player's (the first record) and one bot per
// further record, named "Player" and "Bot 1", "Bot 2", ... Nothing changes
// without a course of some length or with an empty roster. Closes the
// roster.
void CreateRaceField(CRaceRoster* pRoster);

// The idle demonstration: background music and one self-driving vehicle
// lapping the course under the animated chase camera. Null, with the scene
// unchanged, under the same conditions as the race field.
CVehicle* StartAttractMode();

// In game mode 0, exactly one vehicle drives a course.
bool IsAttractModeRunning();
