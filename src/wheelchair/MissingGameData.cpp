/*
 * Holds the caller in a message box until it is dismissed, then passes exit code 1 to the stored
 * end function, or to EndCleanly while that is null.
 */
#include "wheelchair/MissingGameData.h"

#include "app/services/CleanEnd.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"

namespace {

ProgramEnd g_pEnd = nullptr;

} // namespace

void EndForMissingGameData(const char* pszText, const char* pszCaption)
{
    MessageBox(CGameObject::GetMainWindow(), pszText, pszCaption, MB_OK);
    if (g_pEnd)
        g_pEnd(1);
    else
        EndCleanly(1);
}

void SetMissingGameDataEnd(ProgramEnd pEnd) { g_pEnd = pEnd; }
