#include "environment/Cloud.h"

#include "app/SceneFile.h"

void CCloud::LoadFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }
