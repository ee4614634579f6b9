#include "view/RangeFinder.h"

#include "app/Sound.h"

namespace {

// Made with new, not as objects of their own: the application's final
// clean-up deletes every sound in the list, and must not delete these
// through a pointer to static storage.
CSound* g_pChargingSound = new CSound("Charging.wav");
CSound* g_pClickSound = new CSound("Click.wav");
CSound* g_pSnapSound = new CSound("Snap.wav");

} // namespace

CRangeFinder* CRangeFinder::s_pRangeFinder = nullptr;

CSound* CRangeFinder::GetChargingSound() { return g_pChargingSound; }
CSound* CRangeFinder::GetClickSound() { return g_pClickSound; }
CSound* CRangeFinder::GetSnapSound() { return g_pSnapSound; }
