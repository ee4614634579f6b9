// The scenario document: the file the program is started with.
//
// First version: the single scenario is made from a path and answers the
// log's question for its file, and holds no scripted events that could
// point at a scene object; the rest of the scenario (game mode,
// environment, script, saving) comes with the scenario itself.
#pragma once

#include "app/XmlDocument.h"

class CGameObject;

class CScenario : public CXmlDocument {
public:
    // Makes the single scenario once; returns what loading the file gave
    // (0 = loaded). A second call changes nothing.
    static int Create(const char* pszPath);
    static void Destroy();

    // A new copy (caller deletes with delete[]) of the root element's
    // Logfile attribute, or null when it is missing or empty, or when there
    // is no scenario.
    static char* GetLogfileName();
    // A scene object that is going away: no event may keep pointing at it.
    static void ForgetObject(CGameObject* pObject);

private:
    explicit CScenario(const char* pszPath);

    int m_nLoadResult = 0;

    static CScenario* s_pScenario;
};
