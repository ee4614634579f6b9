/*
 * One shared record, built on first call and returned by reference so edits persist.
 */
#include "aircraft/MissilePhysics.h"

MissilePhysics& MissilePhysics::GetDefault()
{
    static MissilePhysics s_default;
    return s_default;
}
