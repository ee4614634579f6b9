#include "mission/RFSource.h"

#include "app/SceneFile.h"

void CRFSource::LoadFromXml(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }
