#include "buildings/BldgOpening.h"

void BldgOpening::Save(CXmlDocument* pDoc, XMLNODE parent) const
{
    XMLNODE e = pDoc->AddElement(parent, "Opening", nullptr);
    pDoc->SetIntAttribute(e, "Flags", Flags);
    pDoc->SetFloatAttribute(e, "Xmin", Xmin);
    pDoc->SetFloatAttribute(e, "Xmax", Xmax);
    pDoc->SetFloatAttribute(e, "Ymin", Ymin);
    pDoc->SetFloatAttribute(e, "Ymax", Ymax);
    pDoc->SetIntAttribute(e, "Texture", Texture);
    pDoc->SetIntAttribute(e, "Color", Color);
    pDoc->ReleaseNode(e);
}

void BldgOpening::Load(CXmlDocument* pDoc, XMLNODE element)
{
    Flags = pDoc->GetIntAttribute(element, "Flags", 0);
    Xmin = pDoc->GetFloatAttribute(element, "Xmin", 0.0f);
    Xmax = pDoc->GetFloatAttribute(element, "Xmax", 0.0f);
    Ymin = pDoc->GetFloatAttribute(element, "Ymin", 0.0f);
    Ymax = pDoc->GetFloatAttribute(element, "Ymax", 0.0f);
    Texture = pDoc->GetIntAttribute(element, "Texture", 0);
    Color = pDoc->GetIntAttribute(element, "Color", 0);
}
