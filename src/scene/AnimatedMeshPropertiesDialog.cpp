#include "scene/AnimatedMeshPropertiesDialog.h"

namespace {

CAnimatedMeshObject* g_pShown = nullptr;

} // namespace

void CAnimatedMeshPropertiesDialog::Open(CAnimatedMeshObject* pObject, QWidget*)
{
    g_pShown = pObject;
}

void CAnimatedMeshPropertiesDialog::Close()
{
    g_pShown = nullptr;
}

void CAnimatedMeshPropertiesDialog::CloseFor(const CAnimatedMeshObject* pObject)
{
    if (pObject && g_pShown == pObject)
        Close();
}

CAnimatedMeshObject* CAnimatedMeshPropertiesDialog::GetObject()
{
    return g_pShown;
}
