// Scene files: loading replaces the scene's objects by the file's; saving
// writes every object of the scene.
#include "app/shell/Talvex.h"

#include "app/shell/SceneFile.h"

void CTalvex::LoadScene(const char* pszPath) { CSceneFile::Load(pszPath, m_hWnd); }

void CTalvex::SaveScene() { CSceneFile::SaveWithDialog(m_hWnd); }
