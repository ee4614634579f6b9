/*
 * Looks up the fixed text that explains one autonomy task at one level. The table has a row for
 * each task, in the order Coverage, Flights, Analysis, Threats, Routes, and a column for each
 * level. Along a row control passes from the operator to the system: by hand first, then proposals
 * to confirm, then decisions that stand unless rejected, and at the end work done silently.
 * Nothing here changes at run time, so calls need no set-up and no order. A new task or level
 * needs its texts as well as a larger constant.
 */
#include "aircraft/LevelDescriptions.h"

#include "aircraft/AutonomyProfile.h"

namespace {

// By task, then level. The operator is "the Subject" throughout.
const char* const kDescriptions[kAutonomyTasks][kMaxAutonomyLevel] = {
    // Coverage
    {"Subject moves and orients the first person \"camera\" and \"snaps\" each desired photo.",
     "Subject selects each surface to photograph (Street, Roof or Wall), or a whole block on the map; the system "
     "places the camera positions.",
     "Subject clicks \"Photo-Op\" button with a choice of three coverages: Heavy, Medium, or Light",
     "System proposes a new Photo-Op Map whenever the convoy route changes.  Subject confirms it, rejects it or "
     "requests new selections before the decision times out.",
     "System proposes a new Photo-Op Map whenever the convoy route changes.  Subject confirms or rejects it; "
     "unanswered, it is accepted when the decision times out.",
     "System establishes a new Photo-Op Map whenever the convoy route changes and shows it.  Subject may reject it "
     "before the decision times out.",
     "System establishes a new Photo-Op Map automatically and displays it always.  Subject can still select surfaces "
     "or blocks by hand.",
     "System establishes a new Photo-Op Map automatically.  It is displayed on request or during emergencies.",
     "System establishes a new Photo-Op Map automatically.  It is displayed only during emergencies.",
     "When a new convoy route is established, a new optimum Photo-Op Map is established. It is not shown.  Subject "
     "doen't even know what a Photo-Op is."},
    // Flights
    {"Map is displayed showing the photo ops.  User must initiate and locate all the waypoints.",
     "Map is displayed showing the photo ops.  Subject sets waypoints by hand or starts the Flightpath Wizard, which "
     "lays out a flight through the chosen photo ops.",
     "When Subject clicks \"Plan flights,\" system offers choice of three plans:  Broad and Slow, Narrow and Fast, or "
     "Mixed Mode.  Subject chooses one plan.",
     "System plans flights through the photo ops and offers the plan.  Subject confirms it, rejects it or requests a "
     "new flightpath before the decision times out.",
     "System plans flights through the photo ops and offers the plan.  Subject confirms or rejects it; unanswered, "
     "the plan is flown when the decision times out.",
     "System plans flights automatically and shows each new plan.  Subject may reject it before the decision times "
     "out.",
     "System plans flights automatically and displays them always.  Subject may still set each waypoint by hand.",
     "System plans flights automatically.  Flight paths are displayed on request or during exceptions.",
     "System plans flights automatically.  Flight paths are displayed only during exceptions.",
     "When new Photo Op selection requires it, a flight plan change is made.  The Subject is not concerned with "
     "flight plans and never sees them."},
    // Analysis
    {"All photographs are presented in 3D (or map) view and Subject can click on any to examine.",
     "Subject navigates the sensor stream by time, place or aircraft and may let photos advance by themselves; every "
     "judgment is the Subject's.",
     "System marks photographs by their likely threat.  Subject sets the threat profile and examines each photo to "
     "judge it.",
     "ATC: Each Slide appears with hi-res chips pre-selected and preloaded.  Subject can select new chips if desired.",
     "ATC: Each Slide appears with the cued threats marked.  Subject confirms or rejects each cue; unanswered, the "
     "cue stands when the decision times out.",
     "ATR: Photographs are analyzed automatically and every judgment is shown.  Subject may reject a judgment before "
     "the decision times out.",
     "ATR: Photographs are analyzed automatically.  High and low risk judgments are displayed always; Subject may "
     "alter any judgment.",
     "ATR: Photographs are analyzed automatically.  High risk judgments are displayed on request or during "
     "emergencies.",
     "ATR: Photographs are analyzed automatically. System shows the Subject only when algorithmic uncertainty is "
     "very low. To alter a judgment requires manual edit.",
     "ATR: Photographs are analyzed automatically and silently.  The Subject never sees them."},
    // Threats
    {"Entire scene is displayed (including neutral and red-flagged Photos.)  User chooses areas of concern, and sets "
     "Threat level of street segments.",
     "Photos are filtered and grouped by street segment.  Subject sets the Threat level of each street segment from "
     "its group.",
     "System proposes a Threat Map from the analyzed Photos.  Subject selects High, Medium or Low risk tolerance and "
     "confirms it.",
     "System proposes a new Threat Map as Photos are analyzed.  Subject confirms it, rejects it or requests a new "
     "Threat Map before the decision times out.",
     "System proposes a new Threat Map as Photos are analyzed.  Subject confirms or rejects it; unanswered, it stands "
     "when the decision times out.",
     "Threats are designated automatically and shown.  Subject may reject a designation before the decision times "
     "out.",
     "Threats are designated automatically and displayed always.  Subject may still change a street segment's Threat "
     "level by hand.",
     "Threats are designated automatically.  The Threat Map is displayed on request or during exceptions.",
     "Threats are designated automatically.  The Threat Map is displayed only during exceptions.",
     "Threats are designated automatically, and silently, as Photos are screened."},
    // Routes
    {"Map is displayed including Route, Threats and History.  All routing changes are manual, by dragging nodes.  "
     "Node connections are determined simply by shortest distance.",
     "Map is displayed including Route, Threats and History.  Subject drags nodes; node connections are determined "
     "by the shortest path through the street network.",
     "System offers routes by a Historic, Mixed or Current strategy.  Subject chooses the strategy and confirms the "
     "Route.",
     "When the Threat Map changes, the system proposes a new Route.  Subject confirms it, rejects it or requests new "
     "routing before the decision times out.",
     "When the Threat Map changes, the system proposes a new Route.  Subject confirms or rejects it; unanswered, it "
     "is taken when the decision times out.",
     "When the Threat Map changes, a new Route is established and shown.  Subject may reject it before the decision "
     "times out.",
     "When the Threat Map changes, a new Route is established and displayed always.  Subject may still drag nodes "
     "by hand.",
     "When the Threat Map changes, a new Route is established.  It is displayed on request.",
     "When the Threat Map changes, a new Route is established.  It is displayed only when the system decides to.",
     "When a relevant change occurs in the Threat Map, a new Route is established silently."},
};

} // namespace

// The result points at a string literal, so it stays valid for the whole run and must not be freed
// or written to. It is not null as long as each row holds a text for each level, since an entry
// left out at the end of a row would be a null pointer. Both parameters are plain ints, so the
// compiler does not notice when they are swapped: (3, 5) asks for Analysis at level 5 and (5, 3)
// for Routes at level 3, and both are valid.
const char* GetLevelDescription(int nTask, int nLevel)
{
    // Both numbers count from 1 and both ends are checked before the table is touched. Task 0
    // would otherwise index row -1, and level 11 of task 3 would run past the end of the Analysis
    // row. The fallback is an ordinary text, so a caller can show it without a test of its own,
    // but has to compare the text if it wants to tell a bad pair from a good one.
    if (nTask < 1 || nTask > kAutonomyTasks || nLevel < kMinAutonomyLevel || nLevel > kMaxAutonomyLevel)
        return "Missing description";
    // Subtracting 1 turns the numbers into indices: task 2 at level 3 reads kDescriptions[1][2],
    // the choice of three flight plans, and task 5 at level 10 reads kDescriptions[4][9], the
    // Route established silently. Many table entries are several literals joined by the compiler,
    // with a comma only after the last. A comma dropped between two levels would join their texts,
    // move each later level of that row down by one and leave a null at level 10, all without a
    // compile error.
    return kDescriptions[nTask - 1][nLevel - 1];
}
