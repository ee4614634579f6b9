// The type codes that CGameObject::GetType returns. Components and the edit
// options test them to recognise the kind of an object; a mesh-properties
// record's Class holds the code of the class made from it, and code 21 is
// not used.
#pragma once

enum OBJECTTYPE : int {
    OBJTYPE_NONE = 0, // the base and every class without a code of its own
    OBJTYPE_ANIMATEDMESH = 1,
    OBJTYPE_BUILDING = 2,
    OBJTYPE_CLOUD = 3,
    OBJTYPE_DRONEAIRCRAFT = 4,
    OBJTYPE_ELLIPSOID = 5,
    OBJTYPE_MESHOBJECT = 6,
    OBJTYPE_PHOTOOP = 7,
    OBJTYPE_RFSOURCE = 8,
    OBJTYPE_ROADSIDEBOMB = 9,
    OBJTYPE_SNAPSHOT = 10,
    OBJTYPE_STREET = 11,
    OBJTYPE_TREE = 12,
    OBJTYPE_VEHICLE = 13,
    OBJTYPE_WAYPOINT = 14,
    OBJTYPE_TINY = 15,
    OBJTYPE_MISSILE = 16,
    OBJTYPE_CASAIRCRAFT = 17,
    OBJTYPE_LIGHT = 18,
    OBJTYPE_HELDMAP = 19,
    OBJTYPE_CONVOYVEHICLE = 20,
    OBJTYPE_MISSION = 22,
    OBJTYPE_PATHFOLLOWER = 23,
    OBJTYPE_BRICK = 24,
    OBJTYPE_ROUTEDANIMATEDMESH = 25,
    OBJTYPE_DYNAMICCONVOYVEHICLE = 26,
    OBJTYPE_PARTICLESYSTEM = 27,
    OBJTYPE_CAMERA = 28,
    OBJTYPE_FLIGHT = 29,
    OBJTYPE_DIJKSTRANETWORK = 30,
    OBJTYPE_WHEELCHAIR = 31,
    OBJTYPE_APPLETREE = 32,
    OBJTYPE_APPLE = 33,
    OBJTYPE_TERRAIN = 34,
    OBJTYPE_DATAFUSIONICON = 35,
};
