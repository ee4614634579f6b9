#include "environment/ParticleSystem.h"

#include "app/SceneFile.h"

void CParticleSystem::LoadFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }
