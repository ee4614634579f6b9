#include "routing/Tiny.h"

#include "app/SceneFile.h"

void CTiny::LoadFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }
