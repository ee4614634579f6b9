/*
 * Holds the one autonomy profile, which the wizard and its dialogs edit in place through a
 * reference, and owns the event lists hanging from it.
 */
#include "aircraft/AutonomyProfile.h"

#include "aircraft/AutonomyEvent.h"

namespace {

AutonomyProfile Defaults()
{
    AutonomyProfile profile = {};
    for (int i = 0; i < kAutonomyTasks; ++i) {
        profile.nLevel[i] = 3;
        profile.fTimeout[i] = 12.0f;
    }
    profile.fBranchingDepth = 2.5f;
    profile.fConvoyAdvance = 10.0f;
    profile.fFidelity = 0.5f;
    profile.fBias = 0.5f;
    profile.fUnexaminedTolerance = 0.5f;
    return profile;
}

AutonomyProfile s_profile = Defaults();

} // namespace

AutonomyProfile& GetAutonomyProfile() { return s_profile; }

void DeleteAutonomyEvents()
{
    for (AUTONOMYEVENT*& pList : s_profile.pEvents) {
        delete pList; // and the rest of the list behind it
        pList = nullptr;
    }
}

void ResetAutonomyProfile()
{
    // Must come first: the defaults overwrite pEvents with nulls, and the lists would leak.
    DeleteAutonomyEvents();
    const int nStep = s_profile.nStep;
    s_profile = Defaults();
    s_profile.nStep = nStep;
}

bool IsCurrentTaskAdaptive()
{
    const int nStep = s_profile.nStep;
    // The range test is needed because AdaptiveBit(6) is 0x400, the same bit as kCoverageStreet:
    // the Finish step would pass as adaptive whenever Street is ticked.
    return nStep >= kStepCoverage && nStep <= kStepRoutes && (s_profile.dwFlags & AdaptiveBit(nStep)) != 0;
}

int GetTaskLevel(int nTask) { return s_profile.nLevel[nTask - 1]; }
