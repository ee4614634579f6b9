// A mesh object's scene element "MeshObject".
#include "scene/meshes/MeshObject.h"

#include "scene/meshes/MeshProperties.h"
#include "vehicles/Vehicle.h"

#include <optional>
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
    // The record's name wins; older scenes name the X file instead. Both
    // name a file: the record's in Models, or the mesh's.
    std::optional<std::string> name = pDoc->GetFileNameAttribute(element, "PropertiesName");
    const bool bByName = name.has_value();
    if (!bByName)
        name = pDoc->GetFileNameAttribute(element, "MeshFileName");
    const std::string shown = name.value_or("");
    CMeshProperties* pProperties = bByName ? CMeshProperties::GetByMeshName(shown.c_str())
                                           : CMeshProperties::GetByXFileName(shown.c_str());
    if (!pProperties) {
        CMeshProperties::SayRecordNotFound(nullptr, "CMeshObject::LoadFromFile()", shown, !bByName);
        return;
    }
    D3DXMATRIX world = pDoc->GetPlacementMatrixAttribute(element, "WorldMatrix");
    // A record of the ground-vehicle class makes a vehicle.
    if (pProperties->GetClass() == OBJTYPE_VEHICLE)
        new CVehicle(&world, pProperties, nullptr);
    else
        new CMeshObject(&world, pProperties);
}
