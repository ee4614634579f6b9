/*
 * Holds the planner's commands as constant tables and hands them out as a pointer with a count, or
 * as one text for a tip. The planner's window builds its toolbar from them once, and looks up
 * menus and keys each time one is asked for. The tables are tied together only by command number,
 * so a new command needs its own entry in each table where it should appear. The arrays are
 * static: callers neither free nor change them.
 */
#include "editors/PlannerMenus.h"

#include "editors/MissionPlanner.h"

#include <Qt>

#include <iterator>

namespace planner {
namespace {

using P = CMissionPlanner;

// Shown in this order; the image number is independent of the position, so the first button uses
// image 7. Separators carry image -1 and command 0, and they count as entries.
const ToolbarButton kButtons[] = {
    {7, P::kCmdNew},           {12, P::kCmdOpen},       {6, P::kCmdSave},
    {-1, 0},                   {0, P::kToolSelect},     {5, P::kCmdDelete},
    {-1, 0},                   {3, P::kToolLook},       {1, P::kToolZoomIn},
    {2, P::kToolZoomOut},      {17, P::kCmdFollow},     {-1, 0},
    {4, P::kToolWaypoint},     {9, P::kToolRFSource},   {11, P::kToolCloud},
    {13, P::kToolMesh},        {23, P::kToolAnimatedMesh}, {16, P::kToolStreet},
    {18, P::kToolBomb},        {19, P::kToolBuilding},  {22, P::kToolTree},
    {20, P::kToolPhotoOp},     {24, P::kToolLight},     {-1, 0},
    {8, P::kCmdShowRoads},     {10, P::kCmdShowMissionLocation}, {14, P::kCmdShowCameraLocation},
    {21, P::kCmdCloneBuildings}, {-1, 0},               {15, P::kCmdEditTerrain},
};

// The text after a tab only shows the key. The key itself works through kKeys, so a changed
// shortcut has to be changed in both places, and in its tip.
const MenuItem kItemMenu[] = {
    {P::kCmdDelete, "Delete\tCtrl+D"},
    {P::kCmdProperties, "Properties..."},
    {0, nullptr},
    {P::kCmdFlyFromHere, "Fly mission starting here..."},
    {0, nullptr},
    {P::kCmdAssignMission, "Assign mission"},
    {P::kCmdCloseMission, "Close mission"},
};

const MenuItem kMapMenu[] = {
    {P::kCmdNew, "New\tCtrl+N"},
    {P::kCmdOpen, "Open...\tCtrl+O"},
    {P::kCmdSave, "Save...\tCtrl+S"},
    {0, nullptr},
    {P::kToolSelect, "Selection tool"},
    {P::kToolLook, "Look tool"},
    {P::kToolWaypoint, "Waypoint tool"},
    {P::kToolRFSource, "RF Source tool"},
    {P::kToolCloud, "Cloud tool"},
    {P::kToolMesh, "Mesh tool"},
    {P::kToolAnimatedMesh, "Animated mesh tool"},
    {P::kToolStreet, "Street tool"},
    {P::kToolBomb, "Roadside bomb tool"},
    {P::kToolBuilding, "Building tool"},
    {P::kToolTree, "Tree tool"},
    {P::kToolPhotoOp, "Photo tool"},
    {P::kToolLight, "Light tool"},
    {P::kToolZoomIn, "Zoom-in tool"},
    {P::kToolZoomOut, "Zoom-out tool"},
    {0, nullptr},
    {P::kCmdShowRoads, "Show roads\tCtrl+R"},
    {P::kCmdShowMissionLocation, "Show mission location\tCtrl+L"},
    {P::kCmdShowCameraLocation, "Show camera location\tCtrl+C"},
    {P::kCmdFollow, "Camera tracks drag\tCtrl+F"},
    {P::kCmdCloneBuildings, "Clone buildings\tCtrl+B"},
    {0, nullptr},
    {P::kCmdEditTerrain, "Edit terrain\tCtrl+T"},
    {P::kCmdEditOptions, "Edit options...\tCtrl+E"},
};

// The window compares the Ctrl state exactly, so Delete with Ctrl held matches no entry. Shift and
// Alt are not compared.
const Accelerator kKeys[] = {
    {Qt::Key_N, true, P::kCmdNew},        {Qt::Key_O, true, P::kCmdOpen},
    {Qt::Key_S, true, P::kCmdSave},       {Qt::Key_D, true, P::kCmdDelete},
    {Qt::Key_Delete, false, P::kCmdDelete}, {Qt::Key_E, true, P::kCmdEditOptions},
    {Qt::Key_T, true, P::kCmdEditTerrain}, {Qt::Key_B, true, P::kCmdCloneBuildings},
    {Qt::Key_F, true, P::kCmdFollow},     {Qt::Key_C, true, P::kCmdShowCameraLocation},
    {Qt::Key_L, true, P::kCmdShowMissionLocation}, {Qt::Key_R, true, P::kCmdShowRoads},
};

struct Tip {
    int nCommand;
    const char* pszText;
};

// Keyed by plain numbers where the tables above use the planner's constants: if a constant
// changes, its number here must follow, or the button loses its tip.
const Tip kTips[] = {
    {103, "Create a waypoint"},
    {104, "Look"},
    {105, "Delete selected item (Ctrl+D)"},
    {106, "Save selected mission... (Ctrl+S)"},
    {107, "New mission (Ctrl+N)"},
    {108, "Show roads and boundaries (Ctrl+R)"},
    {109, "Show current mission location (Ctrl+L)"},
    {111, "Unleash a toxic cloud"},
    {112, "Open mission... (Ctrl+O)"},
    {190, "Create an RF source"},
    {264, "Create a mesh object"},
    {271, "Show current camera location (Ctrl+C)"},
    {312, "Switch to terrain edit mode (Ctrl+T)"},
    {360, "Create a road"},
    {372, "Follow objects with camera (Ctrl+F)"},
    {384, "Plant a roadside bomb"},
    {389, "Construct a building"},
    {399, "Take a reconnaissance photo"},
    {431, "Clone Buildings (Ctrl+B)"},
    {494, "Create an animated mesh object"},
    {551, "Create a light"},
    {937, "Plant a tree"},
    {40030, "Select and drag items"},
    {40031, "Zoom in"},
    {40032, "Zoom out"},
};

} // namespace

const ToolbarButton* ToolbarButtons(int* pCount)
{
    *pCount = int(std::size(kButtons));
    return kButtons;
}

const MenuItem* MenuItems(int nMenuId, int* pCount)
{
    // The two ids tell whether the click hit an item; any other id leaves the caller with a count
    // of 0 and no table.
    if (nMenuId == kMenuItemHit) {
        *pCount = int(std::size(kItemMenu));
        return kItemMenu;
    }
    if (nMenuId == kMenuNothingHit) {
        *pCount = int(std::size(kMapMenu));
        return kMapMenu;
    }
    *pCount = 0;
    return nullptr;
}

const Accelerator* Accelerators(int* pCount)
{
    *pCount = int(std::size(kKeys));
    return kKeys;
}

const char* ToolTip(int nCommand)
{
    // The first match wins and the order is free. A separator's command 0 is not in the table, so
    // it gets null.
    for (const Tip& tip : kTips)
        if (tip.nCommand == nCommand)
            return tip.pszText;
    return nullptr;
}

} // namespace planner
