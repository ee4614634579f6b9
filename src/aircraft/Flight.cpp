#include "aircraft/Flight.h"

void CFlight::OpenFlightManager(CWaypoint*) {}

HWND CFlight::GetFlightManagerPage() { return nullptr; }

void CFlight::CloseFlightManager() {}
