// The application messages that components exchange, in the platform's
// application range. The numbers are the program's own; most go to the
// main window (the window registered with the scene objects).
#pragma once

#include "platform/win/WinTypes.h"

// wParam: the previous selection, lParam: the new one; either may be null.
constexpr UINT WM_APP_SELECTION_CHANGED = 0x810C;
// From the cloud dialog to its opener, after it selected the new cloud.
// lParam: the new static cloud or plume.
constexpr UINT WM_APP_STATIC_CLOUD_CREATED = 0x8119;
constexpr UINT WM_APP_PLUME_CREATED = 0x811A;
// lParam: the chosen mesh-properties record; wParam 1 places the object at
// the pivot marker.
constexpr UINT WM_APP_MESH_CHOSEN = 0x811E;
// To the mission planner: hide the terrain editor.
constexpr UINT WM_APP_TERRAIN_EDITOR_CLOSED = 0x8124;
// To the terrain editor: the main camera moved.
constexpr UINT WM_APP_CAMERA_MOVED = 0x8125;
// To a pop-up slider's notify window on each scroll step. wParam: the
// slider's identifier, lParam: the address of a float with the new value,
// valid during the call only.
constexpr UINT WM_APP_SLIDER_VALUE = 0x8128;
// To the terrain editor. lParam: a value of its tool panel.
constexpr UINT WM_APP_TOOL_VALUE = 0x8129;
// The "Configure controls" dialog closed.
constexpr UINT WM_APP_CONTROLS_CLOSED = 0x812A;
// Render one frame now.
constexpr UINT WM_APP_RENDER_FRAME = 0x8130;
// To the terrain editor: read the tool parameters back.
constexpr UINT WM_APP_TOOL_CHANGED = 0x8131;
// To the mesh-properties dialog. wParam: the address of a CMeshObject*
// slot (pointer-sized: a pointer does not fit 32 bits here) that receives
// the edited object; the answer is 1.
constexpr UINT WM_APP_QUERY_VEHICLE = 0x8132;
// wParam: the aircraft, lParam: the photo opportunity.
constexpr UINT WM_APP_TAKE_PHOTO = 0x8133;
// lParam: the scene schema's view record (SCHEMAVIEW).
constexpr UINT WM_APP_ZOOM_TO_RECT = 0x8135;
// Posted by the speech recogniser: events are waiting.
constexpr UINT WM_APP_SPEECH_EVENT = 0x813E;
// wParam: voice command 0 to 8; lParam: the page for command 8.
constexpr UINT WM_APP_VOICE_COMMAND = 0x813F;
// To the routing window: its list changed.
constexpr UINT WM_APP_PATH_FOLLOWERS_CHANGED = 0x8145;
// From the behaviour engine's host; wParam: the action's text. Not handled.
constexpr UINT WM_APP_BEHAVIOR_ACTION = 0x8146;
// To an axis control's notify window. lParam: an AXISDRAGINFO.
constexpr UINT WM_APP_AXIS_DRAG = 0x8148;
// lParam: the chosen animated-mesh-properties record; as 0x811E.
constexpr UINT WM_APP_ANIMATED_MESH_CHOSEN = 0x8149;
// To the "Mission properties" dialog: refresh for the new waypoint.
constexpr UINT WM_APP_WAYPOINT_CHANGED = 0x814A;
// wParam: the path of a terrain file to open.
constexpr UINT WM_APP_OPEN_TERRAIN = 0x814C;
// Reload the first scene of the scenario.
constexpr UINT WM_APP_RELOAD_SCENE = 0x814D;
// To the convoy dialog and the routing window: the convoy list changed.
constexpr UINT WM_APP_CONVOYS_CHANGED = 0x814E;

// The scene schema's view record sent with WM_APP_ZOOM_TO_RECT.
struct SCHEMAVIEW {
    std::int32_t nKind;
    float fMinX, fMaxX, fMinY, fMaxY; // grid units
    float fPointX, fPointY;
};
