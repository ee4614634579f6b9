#include "buildings/Building.h"

#include "app/SceneFile.h"

void CBuilding::LoadFromXml(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }
