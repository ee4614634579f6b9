#include "wheelchair/MissingGameData.h"

#include "platform/win/MessageBox.h"
#include "platform/win/Process.h"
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
        ExitProcess(1);
}

void SetMissingGameDataEnd(ProgramEnd pEnd) { g_pEnd = pEnd; }
