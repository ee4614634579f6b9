/*
 * Carries one wall opening to and from XML: Save adds an "Opening" element under its parent, and
 * Load fills the same seven fields from an element its caller has already found. BldgWall calls
 * both once per opening.
 */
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
    // Save lets go of the handle that AddElement gave it; Load releases nothing, as its element
    // belongs to the caller.
    pDoc->ReleaseNode(e);
}

void BldgOpening::Load(CXmlDocument* pDoc, XMLNODE element)
{
    Flags = pDoc->GetIntAttribute(element, "Flags", 0);
    Xmin = pDoc->GetCheckedFloatAttribute(element, "Xmin", 0.0f, BldgOpening::kReadEdge);
    Xmax = pDoc->GetCheckedFloatAttribute(element, "Xmax", 0.0f, BldgOpening::kReadEdge);
    Ymin = pDoc->GetCheckedFloatAttribute(element, "Ymin", 0.0f, BldgOpening::kReadEdge);
    Ymax = pDoc->GetCheckedFloatAttribute(element, "Ymax", 0.0f, BldgOpening::kReadEdge);
    Texture = pDoc->GetIntAttribute(element, "Texture", 0);
    Color = pDoc->GetIntAttribute(element, "Color", 0);
}
