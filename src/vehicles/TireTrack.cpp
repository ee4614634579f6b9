#include "vehicles/TireTrack.h"

float CTireTrack::s_fLifetime = 1.95f;
