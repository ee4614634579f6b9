// The autonomy profile: how much of each of the reconnaissance operator's
// five tasks is automated. It lives in memory while the program runs; the
// autonomy wizard is its only editor and nothing else reads it yet.
#pragma once

#include "platform/win/WinTypes.h"

struct AUTONOMYEVENT;

// The wizard's steps; steps 1 to 5 are the tasks of the same number.
enum AutonomyStep { kStepStart = 0, kStepCoverage, kStepFlights, kStepAnalysis, kStepThreats, kStepRoutes, kStepFinish };

constexpr int kAutonomyTasks = 5;
constexpr int kMinAutonomyLevel = 1;
constexpr int kMaxAutonomyLevel = 10;

// The profile's flag bits.
constexpr DWORD kCoverageStreet = 0x400;
constexpr DWORD kCoverageWindow = 0x800;
constexpr DWORD kCoverageRoof = 0x1000;
constexpr DWORD kApplyTimeoutToAll = 0x2000;
constexpr DWORD kThreatSpread = 0x4000;
constexpr DWORD kThreatDecay = 0x8000;
constexpr DWORD kAllowStopping = 0x10000;
// Tasks 1 to 5 are marked adaptive by 0x20 to 0x200.
constexpr DWORD AdaptiveBit(int nTask) { return DWORD(0x10) << nTask; }

struct AutonomyProfile {
    int nStep;
    int nLevel[kAutonomyTasks];
    float fTimeout[kAutonomyTasks]; // seconds, 5 to 20
    float fBranchingDepth;          // Coverage, 0 to 5
    float fConvoyAdvance;           // Flights, minutes 0 to 20
    float fFidelity;                // Analysis, 0 to 1
    float fBias;                    // Analysis, 0 to 1
    float fUnexaminedTolerance;     // Routes, 0 to 1
    DWORD dwFlags;
    // Each task's schedule of level-changing events, in position order after
    // the graph's next paint.
    AUTONOMYEVENT* pEvents[kAutonomyTasks];
};

AutonomyProfile& GetAutonomyProfile();
// Every value back to its default and the five event lists emptied.
void ResetAutonomyProfile();
// Deletes the five event lists and leaves them empty.
void DeleteAutonomyEvents();
// True when the current step is a task whose adaptive bit is set.
bool IsCurrentTaskAdaptive();
// The task's level, 1 to 10; tasks count from 1.
int GetTaskLevel(int nTask);
