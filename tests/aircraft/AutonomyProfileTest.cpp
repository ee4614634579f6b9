// The autonomy profile, its level descriptions and the adaptive events'
// lists and geometry.
#include "aircraft/AutonomyEvent.h"
#include "aircraft/AutonomyLevelPage.h"
#include "aircraft/AutonomyOptionsDialog.h"
#include "aircraft/AutonomyProfile.h"
#include "aircraft/LevelDescriptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Levels run against the trackbar: each band is 100 positions wide and level = 10 - position /
// 100, so 750 gives 10 - 7 = 3. The table pairs both sides of a band's edge, such as 99 with 100
// and 899 with 900.
TEST(AutonomyLevels, trackbarPositionsFallIntoTenBands)
{
    const struct {
        int position, level;
    } kBands[] = {{0, 10}, {99, 10}, {100, 9}, {750, 3}, {899, 2}, {900, 1}, {999, 1}};
    for (const auto& band : kBands)
        EXPECT_EQ(band.level, CAutonomyLevelPage::LevelAtPosition(band.position)) << band.position;
    // A level is put back at the middle of its band, 950 for level 1 and 50 for level 10, so the
    // round trip keeps clear of the band edges.
    for (int level = 1; level <= 10; ++level) {
        EXPECT_EQ(1050 - 100 * level, CAutonomyLevelPage::PositionOfLevel(level));
        EXPECT_EQ(level, CAutonomyLevelPage::LevelAtPosition(CAutonomyLevelPage::PositionOfLevel(level)));
    }
}

TEST(AutonomyLevels, everyTaskAndLevelHasItsOwnDescription)
{
    // The set spans all five tasks, so a text shared by two different tasks fails just as one
    // repeated within a task does.
    std::set<std::string> seen;
    for (int task = 1; task <= 5; ++task) {
        for (int level = 1; level <= 10; ++level) {
            const std::string text = GetLevelDescription(task, level);
            EXPECT_NE("Missing description", text) << task << "," << level;
            EXPECT_TRUE(seen.insert(text).second) << "repeated: " << text;
        }
    }
    // Tasks and levels both count from 1; one step outside either range, at either end, must yield
    // the fallback text.
    EXPECT_STREQ("Missing description", GetLevelDescription(6, 1));
    EXPECT_STREQ("Missing description", GetLevelDescription(1, 11));
    EXPECT_STREQ("Missing description", GetLevelDescription(0, 5));
    EXPECT_STREQ("Missing description", GetLevelDescription(3, 0));
    // Analysis names its automation from level 4 on.
    for (int level = 4; level <= 5; ++level)
        EXPECT_EQ(0, std::string(GetLevelDescription(3, level)).rfind("ATC: ", 0)) << level;
    // Searching backwards from position 0 can match only at the very start, so these checks test
    // for a prefix.
    for (int level = 6; level <= 10; ++level)
        EXPECT_EQ(0, std::string(GetLevelDescription(3, level)).rfind("ATR: ", 0)) << level;
    EXPECT_STREQ("Threats are designated automatically, and silently, as Photos are screened.",
                 GetLevelDescription(4, 10));
}

TEST(AutonomyProfileState, resetRestoresTheDefaultsAndEmptiesTheSchedules)
{
    // The profile is one shared object taken by reference, so whatever a test writes stays there
    // until something resets it.
    AutonomyProfile& profile = GetAutonomyProfile();
    profile.nStep = 4;
    profile.nLevel[2] = 9;
    profile.fTimeout[4] = 20;
    profile.fBias = 0.1f;
    // Step 4 together with the bit for task 4 makes the current task adaptive; the reset clears
    // the bit but keeps the step.
    profile.dwFlags = AdaptiveBit(4) | kThreatDecay;
    // Slot 1 belongs to task 2, since the arrays count from 0. The test keeps no pointer to these
    // two nodes and leaves them to the reset.
    profile.pEvents[1] = new AUTONOMYEVENT;
    profile.pEvents[1]->pNext = new AUTONOMYEVENT;
    EXPECT_TRUE(IsCurrentTaskAdaptive());
    ResetAutonomyProfile();
    for (int task = 1; task <= 5; ++task) {
        EXPECT_EQ(3, GetTaskLevel(task));
        EXPECT_FLOAT_EQ(12.0f, profile.fTimeout[task - 1]);
        EXPECT_EQ(nullptr, profile.pEvents[task - 1]);
    }
    EXPECT_FLOAT_EQ(2.5f, profile.fBranchingDepth);
    EXPECT_FLOAT_EQ(10.0f, profile.fConvoyAdvance);
    EXPECT_FLOAT_EQ(0.5f, profile.fFidelity);
    EXPECT_FLOAT_EQ(0.5f, profile.fBias);
    EXPECT_FLOAT_EQ(0.5f, profile.fUnexaminedTolerance);
    EXPECT_EQ(0u, profile.dwFlags);
    EXPECT_EQ(4, profile.nStep); // the step is the wizard's, not the profile's values
    EXPECT_FALSE(IsCurrentTaskAdaptive());
    profile.nStep = 0;
    // With every flag set, step 0 alone must make the answer false.
    profile.dwFlags = 0xFFFFFFFF;
    EXPECT_FALSE(IsCurrentTaskAdaptive()); // Start is no task
}

// The new event is linked in front of `next`, so nested calls read in list order. The caller owns
// the result.
AUTONOMYEVENT* Event(const char* name, float position, AUTONOMYEVENT* next = nullptr)
{
    auto* event = new AUTONOMYEVENT;
    event->name = name;
    event->fPosition = position;
    event->pNext = next;
    return event;
}

// Every name is followed by a space, the last one too, and an empty list gives an empty string.
std::string Names(const AUTONOMYEVENT* head)
{
    std::string names;
    for (; head; head = head->pNext)
        names += head->name + " ";
    return names;
}

TEST(AutonomyEvents, startWithTheirDefaults)
{
    // The null link matters beyond being a default: deleting an event also deletes whatever
    // follows it.
    AUTONOMYEVENT event;
    EXPECT_EQ("Event", event.name);
    EXPECT_EQ(0u, event.dwTriggers);
    EXPECT_EQ(60, event.nKnownThreatTime);
    EXPECT_EQ(60, event.nInactivityTime);
    EXPECT_EQ(5, event.nAcceptances);
    EXPECT_EQ(3, event.nDialogTimeouts);
    EXPECT_EQ(30, event.nSpeechFailurePercent);
    EXPECT_EQ(nullptr, event.pNext);
}

TEST(AutonomyEvents, sortRelinksByPositionAndUnlinkTakesOnlyTheOne)
{
    // The list starts as c, a, b, so the sort has to return a new head.
    AUTONOMYEVENT* head = Event("c", 0.8f, Event("a", 0.1f, Event("b", 0.5f)));
    head = SortEventsByPosition(head);
    EXPECT_EQ("a b c ", Names(head));
    EXPECT_EQ(-1, CompareEventPositions(head, head->pNext));
    EXPECT_EQ(1, CompareEventPositions(head->pNext, head));
    EXPECT_EQ(0, CompareEventPositions(head, head));
    // Taking out the first leaves the others in place.
    AUTONOMYEVENT* first = head;
    // The head is passed by address because removing the first event must move it on to b. The
    // removed event's own link must be cleared, or deleting it would take b and c along.
    UnlinkEvent(&head, first);
    EXPECT_EQ(nullptr, first->pNext);
    delete first;
    EXPECT_EQ("b c ", Names(head));
    UnlinkEvent(&head, head->pNext);
    EXPECT_EQ("b ", Names(head));
    delete head;
    EXPECT_EQ(nullptr, SortEventsByPosition(nullptr));
}

TEST(AutonomyEvents, aLongListIsDeletedWithoutDeepRecursion)
{
    AUTONOMYEVENT* head = nullptr;
    for (int i = 0; i < 200000; ++i)
        head = Event("e", 0, head);
    delete head; // would overflow the stack one destructor inside another
}

TEST(AdaptiveGraphGeometry, levelBandsMapToHeightsAndBack)
{
    // Ten bands share 200 pixels, 20 each with level 10 on top, so level 1 spans 180 to 199 and
    // has its middle at 190.
    constexpr int kHeight = 200;
    EXPECT_EQ(10, GraphLevelY(10, kHeight));  // the middle of the top band
    EXPECT_EQ(190, GraphLevelY(1, kHeight)); // the middle of the bottom band
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(level, GraphLevelAt(GraphLevelY(level, kHeight), kHeight)) << level;
    EXPECT_EQ(10, GraphLevelAt(0, kHeight));
    EXPECT_EQ(1, GraphLevelAt(kHeight - 1, kHeight));
    EXPECT_EQ(1, GraphLevelAt(kHeight + 30, kHeight)); // below the window still a level
}

TEST(AutonomyOptionValues, trackbarPositionsSpanTheBounds)
{
    EXPECT_FLOAT_EQ(5.0f, TrackbarValue(0, 5, 20));
    EXPECT_FLOAT_EQ(20.0f, TrackbarValue(999, 5, 20));
    // Position 500 of 999 is 2.5025 rather than 2.5, hence the tolerance.
    EXPECT_NEAR(2.5f, TrackbarValue(500, 0, 5), 0.01f);
    EXPECT_EQ(500, TrackbarPosition(2.5f, 0, 5));
    EXPECT_EQ(999, TrackbarPosition(40.0f, 5, 20)); // clamped
    EXPECT_EQ(0, TrackbarPosition(1.0f, 1, 1));     // an empty range
}

} // namespace
