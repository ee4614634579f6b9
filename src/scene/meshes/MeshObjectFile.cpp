// A mesh object's scene element "MeshObject".
#include "scene/meshes/MeshObject.h"

#include "platform/win/MessageBox.h"
#include "scene/meshes/MeshProperties.h"
#include "vehicles/Vehicle.h"

#include <string>

void CMeshObject::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    if (m_bDoNotSave || !m_pProperties)
        return;
    XMLNODE element = pDoc->AddElement(parent, "MeshObject", nullptr);
    pDoc->SetAttribute(element, "PropertiesName", m_pProperties->GetMeshName());
    pDoc->SetMatrixAttribute(element, "WorldMatrix", GetWorldMatrix());
    pDoc->ReleaseNode(element);
}

void CMeshObject::LoadFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    // The record's name wins; older scenes name the X file instead.
    char* pszPropertiesName = pDoc->GetStringAttribute(element, "PropertiesName", nullptr);
    const bool bByName = pszPropertiesName != nullptr;
    delete[] pszPropertiesName;
    char szName[CMeshProperties::kNameSize] = "";
    pDoc->CopyStringAttribute(element, bByName ? "PropertiesName" : "MeshFileName", szName, sizeof szName);
    CMeshProperties* pProperties =
        bByName ? CMeshProperties::GetByMeshName(szName) : CMeshProperties::GetByXFileName(szName);
    if (!pProperties) {
        MessageBox(nullptr, (std::string("Mesh property not found: ") + szName).c_str(),
                   "CMeshObject::LoadFromFile()", MB_OK | MB_ICONERROR);
        return;
    }
    D3DXMATRIX world = pDoc->GetPlacementMatrixAttribute(element, "WorldMatrix");
    // A record of the ground-vehicle class makes a vehicle.
    if (pProperties->GetClass() == OBJTYPE_VEHICLE)
        new CVehicle(&world, pProperties, nullptr);
    else
        new CMeshObject(&world, pProperties);
}
