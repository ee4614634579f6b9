#include "routing/RoadsideBomb.h"

#include "app/SceneFile.h"

void CRoadsideBomb::LoadFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }
