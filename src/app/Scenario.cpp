/*
 * Creates and destroys the one scenario and reads the log file's name from it.
 */
#include "app/Scenario.h"

#include "platform/win/WinTypes.h"

#include <cstring>

CScenario* CScenario::s_pScenario = nullptr;

CScenario::CScenario(const char* pszPath) { m_nLoadResult = Load(pszPath); }

int CScenario::Create(const char* pszPath)
{
    // A scenario that failed to load is kept too, so later calls return the first result whatever
    // path they give.
    if (!s_pScenario)
        s_pScenario = new CScenario(pszPath);
    return s_pScenario->m_nLoadResult;
}

void CScenario::Destroy()
{
    delete s_pScenario;
    s_pScenario = nullptr;
}

char* CScenario::GetLogfileName()
{
    if (!s_pScenario)
        return nullptr;
    XMLNODE root = s_pScenario->GetRootElement();
    char* name = new char[MAX_PATH];
    int length = s_pScenario->CopyStringAttribute(root, "Logfile", name, MAX_PATH);
    s_pScenario->ReleaseNode(root);
    if (length > 0)
        return name;
    // The caller gets null here and could not free the buffer itself.
    delete[] name;
    return nullptr;
}

void CScenario::ForgetObject(CGameObject* pObject)
{
    // No scripted event exists yet to forget the object.
}
