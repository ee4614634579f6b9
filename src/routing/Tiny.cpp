#include "routing/Tiny.h"

#include "app/SceneFile.h"

CTiny::CTiny(const D3DXVECTOR3* pPosition, CAnimatedMeshProperties* pProperties)
    : CAnimatedMeshObject(pPosition, pProperties)
{
    // The base restored the figure when a device exists; a figure without
    // a controller could not be loaded.
    m_bCreationFailed = GetDevice() && !GetAnimationController() ? 1 : 0;
}

void CTiny::LoadFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }
