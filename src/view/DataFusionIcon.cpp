#include "view/DataFusionIcon.h"

CGameObject* CDataFusionIcon::Create(const char*, CGameObject*) { return nullptr; }
