#include "aircraft/DroneAircraft.h"

CDroneAircraft::CDroneAircraft(int nSerialNumber) : CGameObject(0xFFFFFFFF), m_nSerialNumber(nSerialNumber) {}

CDroneAircraft::~CDroneAircraft() = default;
