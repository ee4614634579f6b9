#include "wheelchair/AppleTree.h"

#include "app/SceneFile.h"

void CAppleTree::LoadFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }
