/*
 * Holds the main menu and the keyboard shortcuts as two constant tables and hands both to the
 * platform layer under their resource ids. The menu tree is stored flat, each row giving its
 * depth, kind, command id and text. Menu rows and shortcuts meet only in the command ids: an entry
 * of either table names a cmd constant, and nothing here ties the key shown in a menu text to the
 * key that works.
 */
#include "resources/CommandMenu.h"

#include "app/shell/CommandIds.h"
#include "platform/input/VirtualKeys.h"
#include "platform/win/Accelerators.h"
#include "platform/win/Menu.h"

namespace {

// P opens a pop-up, whose entries are the rows after it that are one level deeper, up to the next
// row at its own depth or above. "Video settings" at depth 1, for example, owns the four depth 2
// rows below it, and "Vehicle control", again at depth 1, ends it. Row order therefore carries the
// structure: a depth 1 row put among those four would cut the later ones off from their pop-up.
// Pop-up rows have no command, so their id is 0.
constexpr UINT P = MF_POPUP;
// S is a plain entry that sends its command id. The part of its text after the tab is only a label
// for the shortcut; the key itself comes from kAccelerators, so a changed shortcut has to be
// changed in both tables. An ampersand, as in "E&xit", underlines the next letter as the entry's
// menu key.
constexpr UINT S = MF_STRING;
// B is a dividing line, with neither a command nor a text, hence the 0 and the null pointer in its
// rows.
constexpr UINT B = MF_SEPARATOR;

// clang-format off
const MENUTEMPLATEITEM kMenu[] = {
    {0, P, 0, "Popup"},
    {1, S, cmd::kOpen, "Open...\tCtrl+O"},
    {1, S, cmd::kSaveObjects, "Save objects...\tCtrl+J"},
    {1, S, cmd::kEventQueue, "Event queue..."},
    {1, B, 0, nullptr},
    {1, P, 0, "Animation parameters"},
    {2, S, cmd::kPauseAircraft, "Pause aircraft\tP"},
    {2, S, cmd::kShowFrameRate, "Show frame rate\tCtrl+F"},
    {2, S, cmd::kSlowFrameRate, "Slow frame rate"},
    {1, P, 0, "Video settings"},
    {2, S, cmd::kVideoSettings, "Video settings...\tF2"},
    {2, S, cmd::kFullScreen, "Full-screen mode\tAlt+Enter"},
    {2, S, cmd::kLowResolution, "Low resolution mode\tN"},
    {2, S, cmd::kSnapAspect, "Snap to 4:3 aspect ratio\tF6"},
    {1, P, 0, "Vehicle control"},
    {2, S, cmd::kNumericKeypad, "Numeric Keypad\tK"},
    {2, S, cmd::kJoystick, "Joystick\tJ"},
    {2, B, 0, nullptr},
    {2, S, cmd::kConfigureControls, "Configure controls...\tCtrl+K"},
    {2, S, cmd::kNetworking, "Networking...\tCtrl+N"},
    {2, B, 0, nullptr},
    {2, S, cmd::kAttractMode, "Attract mode\tA"},
    {2, S, cmd::kDriveMode, "Drive mode\tD"},
    {2, S, cmd::kRaceMode, "Race mode\tR"},
    {1, S, cmd::kAdjustSound, "Adjust sound...\tAlt+S"},
    {1, B, 0, nullptr},
    {1, P, 0, "Missions"},
    {2, S, cmd::kPreviewMission, "Preview mission\tV"},
    {2, S, cmd::kFlightManager, "Flight manager...\tF"},
    {2, S, cmd::kAnalyzeMission, "Analyze mission...\tCtrl+A"},
    {2, S, cmd::kSecondaryMission, "Secondary mission\tCtrl+S"},
    {2, S, cmd::kFlightResults, "View flight results..."},
    {2, S, cmd::kScrubMissions, "Scrub all missions"},
    {1, P, 0, "Appearance"},
    {2, S, cmd::kShowMissionPath, "Show mission path\tM"},
    {2, S, cmd::kShowLocalPath, "Show local path\tCtrl+L"},
    {2, S, cmd::kShowWaypoints, "Show waypoints\tW"},
    {2, S, cmd::kShowMapOverlay, "Show map overlay\tCtrl+M"},
    {2, S, cmd::kShowSceneSchema, "Show scene schema\tAlt+M"},
    {2, S, cmd::kShowIdealPoints, "Show ideal points\tI"},
    {2, S, cmd::kShowActualSize, "Show planes actual size\tZ"},
    {2, S, cmd::kShowLights, "Show lights"},
    {2, S, cmd::kShowCompass, "Show compass"},
    {2, S, cmd::kShowWireframe, "Show Wireframe\tAlt+W"},
    {2, S, cmd::kShowShadows, "Show Shadows"},
    {2, B, 0, nullptr},
    {2, S, cmd::kLightingControls, "Lighting controls...\tCtrl+D"},
    {2, S, cmd::kShowConsole, "Show console...\t`"},
    {1, P, 0, "Ellipsoids"},
    {2, S, cmd::kShowAircraftEllipsoids, "Show aircraft ellipsoids\tE"},
    {2, S, cmd::kShowLeaderEllipsoids, "Show virtual leader ellipsoids\tL"},
    {2, S, cmd::kShowPivot, "Show pivot ellipsoid\tCtrl+P"},
    {1, P, 0, "Hazards"},
    {2, S, cmd::kTurbulence, "Turbulence\tT"},
    {2, S, cmd::kGpsJamming, "GPS Jamming\tG"},
    {2, S, cmd::kComJamming, "COM Jamming..."},
    {1, S, cmd::kEditOptions, "Edit options...\tCtrl+E"},
    {1, S, cmd::kConvoyRouting, "Convoy routing...\tC"},
    {1, S, cmd::kRunScript, "Run script...\tS"},
    {1, B, 0, nullptr},
    {1, P, 0, "Terrain"},
    {2, S, cmd::kTerrainManager, "Terrain manager...\tCtrl+B"},
    {2, S, cmd::kQuadtree, "Quadtree elevation map\tQ"},
    {1, P, 0, "Create object"},
    {2, S, cmd::kCreateAnimatedMesh, "Animated mesh..."},
    {2, S, cmd::kCreateAppleTree, "Apple tree"},
    {2, S, cmd::kCreateLight, "Light"},
    {2, S, cmd::kCreateMeshObject, "Mesh object..."},
    {2, S, cmd::kCreatePlume, "Plume..."},
    {2, S, cmd::kCreateRFSource, "RF Source"},
    {1, P, 0, "Romad"},
    {2, S, cmd::kToggleRomad, "Toggle romad\tCtrl+R"},
    {2, S, cmd::kGrgMap, "GRG map\tCtrl+G"},
    {2, S, cmd::kHandset, "Handset\tCtrl+H"},
    {2, S, cmd::kNineLine, "Nine-line\tAlt+N"},
    {2, S, cmd::kNodLight, "Nod light\tAlt+L"},
    {2, S, cmd::kThreat, "Threat"},
    {2, S, cmd::kThreatCloud, "Threat cloud"},
    {1, P, 0, "Warthog"},
    {2, S, cmd::kShowHud, "Show HUD\tCtrl+W"},
    {2, S, cmd::kSelectHudImage, "Select image..."},
    {1, S, cmd::kWaypoint, "Waypoint\tF1"},
    {1, S, cmd::kWheelchair, "Wheelchair"},
    {1, S, cmd::kDeleteObject, "Delete object\tDel"},
    {1, B, 0, nullptr},
    {1, P, 0, "Camera mode"},
    {2, S, cmd::kChaseAnimated, "Chase cam animated\tAlt+1"},
    {2, S, cmd::kChaseFixed, "Chase cam fixed\tAlt+2"},
    {2, B, 0, nullptr},
    {2, S, cmd::kDriverFirstPerson, "Driver cam first person\tAlt+3"},
    {2, S, cmd::kDriverThirdPerson, "Driver cam third person\tAlt+4"},
    {2, B, 0, nullptr},
    {2, S, cmd::kFlywheel, "Flywheel cam \tAlt+5"},
    {2, S, cmd::kFlywheelSettings, "Flywheel settings..."},
    {2, S, cmd::kDetachCamera, "Detach camera\tSpace"},
    {2, S, cmd::kNewCameraWindow, "Create New Camera Window"},
    {1, S, cmd::kCaptureVideo, "Capture video\tF5"},
    {1, P, 0, "Snapshots"},
    {2, S, cmd::kChipSnapshot, "Texture 'chip' snapshot\tCtrl+C"},
    {2, S, cmd::kDeleteSnapshot, "Delete snapshot\tCtrl+Del"},
    {2, S, cmd::kDeleteAllSnapshots, "Delete all snapshots\tCtrl+End"},
    {1, P, 0, "Voice recognition"},
    {2, S, cmd::kSpeechEnable, "Enable"},
    {2, S, cmd::kSpeechHypothesis, "Hypothesis"},
    {1, B, 0, nullptr},
    {1, S, cmd::kHelp, "Help"},
    {1, S, cmd::kExit, "E&xit\tESC"},
};

// V, C and A mark a virtual key pressed alone, with Ctrl or with Alt. The same key can thus serve
// several commands: S alone gives kRunScript, Ctrl+S kSecondaryMission and Alt+S kAdjustSound.
constexpr BYTE V = FVIRTKEY;
constexpr BYTE C = FVIRTKEY | FCONTROL;
constexpr BYTE A = FVIRTKEY | FALT;
// The grave accent is a character, whichever key makes it.
constexpr BYTE CH = 0;

// The virtual-key codes of letters and digits equal the ASCII codes of the capitals and digits, so
// c must be a capital or a digit. A small letter would name another key: 's' is 0x73, the code of
// F4.
constexpr WORD Key(char c) { return WORD(c); }

// No pair of flags and key occurs twice, so each keystroke leads to one command; a new row should
// keep to that. Function keys are counted from VK_F1, so VK_F1 + 4 is F5. A command may have two
// keys, as kExit has Escape and Alt+X, though the menu shows only the first. Some commands, such
// as kParticleEditor and kTestMissile, have no menu row and are reached here by key alone.
const ACCEL kAccelerators[] = {
    {A, Key('S'), cmd::kAdjustSound},        {C, Key('A'), cmd::kAnalyzeMission},
    {V, Key('A'), cmd::kAttractMode},        {V, VK_F1 + 4, cmd::kCaptureVideo},
    {V, VK_F1 + 1, cmd::kVideoSettings},     {A, Key('1'), cmd::kChaseAnimated},
    {A, Key('2'), cmd::kChaseFixed},         {C, Key('K'), cmd::kConfigureControls},
    {V, Key('C'), cmd::kConvoyRouting},      {C, VK_END, cmd::kDeleteAllSnapshots},
    {V, VK_DELETE, cmd::kDeleteObject},      {C, VK_DELETE, cmd::kDeleteSnapshot},
    {V, VK_SPACE, cmd::kDetachCamera},       {V, Key('D'), cmd::kDriveMode},
    {V, Key('J'), cmd::kJoystick},           {V, Key('K'), cmd::kNumericKeypad},
    {A, Key('3'), cmd::kDriverFirstPerson},  {A, Key('4'), cmd::kDriverThirdPerson},
    {C, Key('E'), cmd::kEditOptions},        {V, VK_ESCAPE, cmd::kExit},
    {A, Key('X'), cmd::kExit},               {V, Key('F'), cmd::kFlightManager},
    {A, Key('5'), cmd::kFlywheel},           {A, VK_RETURN, cmd::kFullScreen},
    {V, Key('G'), cmd::kGpsJamming},         {C, Key('D'), cmd::kLightingControls},
    {V, Key('N'), cmd::kLowResolution},      {C, Key('Q'), cmd::kFirstPhoto},
    {C, Key('N'), cmd::kNetworking},         {V, VK_F1, cmd::kWaypoint},
    {V, Key('H'), cmd::kMissilePhysics},     {V, Key('O'), cmd::kMudShader},
    {A, Key('P'), cmd::kParticleEditor},     {C, Key('O'), cmd::kOpen},
    {V, Key('B'), cmd::kEllipsoidShader},    {V, Key('P'), cmd::kPauseAircraft},
    {V, Key('V'), cmd::kPreviewMission},     {V, Key('Q'), cmd::kQuadtree},
    {V, Key('R'), cmd::kRaceMode},           {V, Key('X'), cmd::kUnused},
    {V, Key('U'), cmd::kReloadSpeech},       {C, Key('J'), cmd::kSaveObjects},
    {C, Key('S'), cmd::kSecondaryMission},   {V, Key('E'), cmd::kShowAircraftEllipsoids},
    {CH, 96, cmd::kShowConsole},             {C, Key('F'), cmd::kShowFrameRate},
    {V, Key('I'), cmd::kShowIdealPoints},    {V, Key('L'), cmd::kShowLeaderEllipsoids},
    {C, Key('L'), cmd::kShowLocalPath},      {C, Key('M'), cmd::kShowMapOverlay},
    {V, Key('M'), cmd::kShowMissionPath},    {C, Key('P'), cmd::kShowPivot},
    {V, Key('Z'), cmd::kShowActualSize},     {A, Key('M'), cmd::kShowSceneSchema},
    {V, Key('W'), cmd::kShowWaypoints},      {A, Key('W'), cmd::kShowWireframe},
    {V, VK_F1 + 5, cmd::kSnapAspect},        {V, VK_F1 + 3, cmd::kBitmapSnapshot},
    {C, Key('B'), cmd::kTerrainManager},     {V, VK_HOME, cmd::kLogChaseOffset},
    {V, VK_INSERT, cmd::kTestMissile},       {V, VK_NEXT, cmd::kStepViewMode},
    {V, VK_PRIOR, cmd::kPageUp},             {C, Key('C'), cmd::kChipSnapshot},
    {C, Key('G'), cmd::kGrgMap},             {C, Key('H'), cmd::kHandset},
    {A, Key('N'), cmd::kNineLine},           {A, Key('L'), cmd::kNodLight},
    {C, Key('R'), cmd::kToggleRomad},        {C, Key('W'), cmd::kShowHud},
    {V, Key('T'), cmd::kTurbulence},         {V, Key('S'), cmd::kRunScript},
};
// clang-format on

} // namespace

// Has to run before the menu or the accelerator table is looked up by its id.
void RegisterCommandMenuResources()
{
    // The row counts are taken from the arrays themselves, so added rows are included without
    // further change. Both tables have static storage, and the pointers passed here stay valid
    // until the program ends.
    platform::RegisterMenuTemplate(cmd::kMenuResource, kMenu, int(sizeof kMenu / sizeof kMenu[0]));
    platform::RegisterAcceleratorTable(cmd::kAcceleratorResource, kAccelerators,
                                       int(sizeof kAccelerators / sizeof kAccelerators[0]));
}
