#include "aircraft/DroneAircraft.h"

DWORD CDroneAircraft::s_dwHazards = 0;
bool CDroneAircraft::s_bAircraftEllipsoids = false;
bool CDroneAircraft::s_bLeaderEllipsoids = false;
bool CDroneAircraft::s_bLocalPath = false;
bool CDroneAircraft::s_bIdealPoints = false;
bool CDroneAircraft::s_bActualSize = false;

CDroneAircraft::CDroneAircraft(int nSerialNumber) : CGameObject(0xFFFFFFFF), m_nSerialNumber(nSerialNumber) {}

CDroneAircraft::~CDroneAircraft() = default;
