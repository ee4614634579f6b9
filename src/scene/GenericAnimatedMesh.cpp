#include "scene/GenericAnimatedMesh.h"

#include "app/SceneFile.h"

void CGenericAnimatedMesh::LoadFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }
