// The main window's command ids: menu 142 and accelerator table 113 send
// them, CTalvex::OnCommand runs them and CTalvex::GetCommandState greys and
// ticks them. The numbers are the program's own.
#pragma once

namespace cmd {

// This and the next are resource ids, looked up by resource type and number, so they cannot clash
// with the commands below.
constexpr int kMenuResource = 142;
constexpr int kAcceleratorResource = 113;

// Application commands.
constexpr int kOpen = 241;
// The number ties a menu item or key to its command. It has to change in the menu and accelerator
// resources too, or the item sends an id that nothing here matches.
constexpr int kSaveObjects = 356;
constexpr int kEventQueue = 580;
constexpr int kPauseAircraft = 352;
constexpr int kShowFrameRate = 310;
constexpr int kSlowFrameRate = 304;
// WM_COMMAND carries the id in 16 bits, to be read as unsigned: 40002 in a signed 16-bit value
// would become -25534.
constexpr int kVideoSettings = 40002;
constexpr int kFullScreen = 413;
constexpr int kLowResolution = 411;
constexpr int kSnapAspect = 248;
constexpr int kNumericKeypad = 276;
constexpr int kJoystick = 277;
constexpr int kConfigureControls = 338;
constexpr int kNetworking = 487;
constexpr int kAttractMode = 343;
constexpr int kDriveMode = 344;
constexpr int kRaceMode = 345;
constexpr int kAdjustSound = 302;
constexpr int kChaseAnimated = 204;
constexpr int kChaseFixed = 205;
constexpr int kDriverFirstPerson = 273;
constexpr int kDriverThirdPerson = 289;
constexpr int kFlywheel = 868;
constexpr int kFlywheelSettings = 421;
constexpr int kDetachCamera = 40163;
constexpr int kNewCameraWindow = 593;
constexpr int kCaptureVideo = 233;
constexpr int kChipSnapshot = 355;
constexpr int kDeleteSnapshot = 395;
constexpr int kDeleteAllSnapshots = 436;
constexpr int kSpeechEnable = 451;
constexpr int kSpeechHypothesis = 452;
constexpr int kHelp = 341;
constexpr int kExit = 40006;

// Accelerator-only application commands.
constexpr int kFirstPhoto = 40159;
// With no menu item to grey, the keys of this group send their command regardless, so a condition
// on one has to be tested when it runs.
constexpr int kReloadSpeech = 40175;
constexpr int kBitmapSnapshot = 110;
constexpr int kLogChaseOffset = 40181;
constexpr int kTestMissile = 40182;
constexpr int kStepViewMode = 40183;
constexpr int kPageUp = 40184;
constexpr int kMissilePhysics = 40170;
constexpr int kMudShader = 242;
constexpr int kParticleEditor = 40197;
constexpr int kEllipsoidShader = 40173;
// X is in the table and runs nothing.
constexpr int kUnused = 40176;

// Missions.
constexpr int kPreviewMission = 183;
constexpr int kFlightManager = 196;
// The groups are by subject, not by number: between 196 and this 212 lie kShowMissionPath (208)
// and kShowWaypoints (210), so a range test cannot pick out the missions.
constexpr int kAnalyzeMission = 212;
constexpr int kSecondaryMission = 240;
constexpr int kFlightResults = 351;
constexpr int kScrubMissions = 563;

// Appearance, ellipsoids and hazards.
constexpr int kShowMissionPath = 208;
constexpr int kShowLocalPath = 348;
constexpr int kShowWaypoints = 210;
constexpr int kShowMapOverlay = 347;
constexpr int kShowSceneSchema = 412;
constexpr int kShowIdealPoints = 217;
constexpr int kShowActualSize = 218;
constexpr int kShowLights = 554;
constexpr int kShowCompass = 565;
constexpr int kShowWireframe = 566;
constexpr int kShowShadows = 591;
constexpr int kShowAircraftEllipsoids = 220;
constexpr int kShowLeaderEllipsoids = 228;
constexpr int kShowPivot = 483;
constexpr int kTurbulence = 222;
constexpr int kGpsJamming = 223;
constexpr int kComJamming = 224;

// Scenario tools.
constexpr int kEditOptions = 440;
constexpr int kConvoyRouting = 453;
constexpr int kRunScript = 599;
constexpr int kTerrainManager = 102;
constexpr int kQuadtree = 164;
constexpr int kLightingControls = 166;
constexpr int kShowConsole = 354;
constexpr int kWaypoint = 544;
constexpr int kWheelchair = 592;
constexpr int kDeleteObject = 40189;

// Create object.
constexpr int kCreateAnimatedMesh = 538;
constexpr int kCreateAppleTree = 598;
constexpr int kCreateLight = 550;
// The create commands are 535 to 538, 550 and 598. A test for 535 to 598 would also catch kThreat
// (539) and kWaypoint (544), so they have to be named one by one.
constexpr int kCreateMeshObject = 535;
constexpr int kCreatePlume = 536;
constexpr int kCreateRFSource = 537;

// Romad and Warthog.
constexpr int kToggleRomad = 491;
constexpr int kGrgMap = 555;
constexpr int kHandset = 564;
constexpr int kNineLine = 560;
constexpr int kNodLight = 559;
constexpr int kThreat = 539;
constexpr int kThreatCloud = 590;
constexpr int kShowHud = 492;
// Each number in this namespace is used once. A new command needs one that is free in all the
// groups, since two with the same id could not be told apart in WM_COMMAND and would not compile
// as cases of one switch.
constexpr int kSelectHudImage = 607;

// The mission planner's own "Delete" command, which command 40189 sends on.
constexpr int kPlannerDelete = 105;

} // namespace cmd
