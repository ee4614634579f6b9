// The ".amp" file of an animated-mesh record: reading and writing.
#include "scene/AnimatedMeshProperties.h"

#include "app/Log.h"
#include "platform/fs/Path.h"

#include <cmath>

std::string CAnimatedMeshProperties::FilePath() const
{
    return std::string("AnimatedMeshes\\") + (m_pszName ? m_pszName : "") + ".amp";
}

CAnimatedMeshProperties* CAnimatedMeshProperties::FindOrRead(const char* pszName)
{
    if (CAnimatedMeshProperties* pFound = GetByName(pszName, 0))
        return pFound;
    const std::string path = std::string("AnimatedMeshes\\") + (pszName ? pszName : "") + ".amp";
    return pszName && platform::fs::FileExists(path) ? GetByName(pszName, 1) : nullptr;
}

void CAnimatedMeshProperties::ReadFile()
{
    const std::string path = FilePath();
    CXmlDocument doc;
    if (doc.Load(path.c_str()) != S_OK) {
        LogPrint("Failed to open Animated Mesh Properties file");
        LogPrint(m_pszName);
        // A file that is there but damaged stays as it is: writing the
        // defaults over it at exit would lose what it held.
        m_bUnreadable = platform::fs::FileExists(path);
        return;
    }
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE) {
        LogPrint("Animated Mesh Properties invalid format");
        LogPrint(path.c_str());
        m_bUnreadable = true;
        return;
    }
    ReadDocument(&doc, root);
    doc.ReleaseNode(root);
}

void CAnimatedMeshProperties::ReadDocument(CXmlDocument* pDoc, XMLNODE root)
{
    m_pszMeshName = pDoc->GetStringAttribute(root, "MeshName", nullptr);
    m_pszEffectName = pDoc->GetStringAttribute(root, "EffectName", nullptr);
    m_nClass = pDoc->GetIntAttribute(root, "Class", 0);
    m_matTransform = pDoc->GetMatrixAttribute(root, "Transform");
    // A missing or unusable scale is 1: at 0 the figure would vanish, and the
    // editor divides by the old scale and takes its logarithm.
    m_fScalingFactor = pDoc->GetFloatAttribute(root, "ScalingFactor", 1.0f);
    if (!std::isfinite(m_fScalingFactor) || m_fScalingFactor <= 0)
        m_fScalingFactor = 1.0f;
    m_fBrightness = pDoc->GetFloatAttribute(root, "Brightness", 0.0f);
    m_fOriginFactor = pDoc->GetFloatAttribute(root, "OriginFactor", 0.0f);
    m_vBoundingBoxMin = pDoc->GetVector3Attribute(root, "BoundingBoxMin");
    m_vBoundingBoxMax = pDoc->GetVector3Attribute(root, "BoundingBoxMax");
    XMLNODE animations = pDoc->FindChild(root, "Animations");
    if (animations != INVALID_XMLNODE) {
        for (XMLNODE child = pDoc->FindChild(animations, nullptr); child != INVALID_XMLNODE;) {
            if (pDoc->GetNodeType(child) == platform::xml::kElementNode)
                new CAnimationProperties(this, pDoc, child);
            XMLNODE next = pDoc->GetNextSibling(child);
            pDoc->ReleaseNode(child);
            child = next;
        }
    }
    pDoc->ReleaseNode(animations);
}

void CAnimatedMeshProperties::BuildDocument(CXmlDocument* pDoc) const
{
    XMLNODE root = pDoc->AddElement(nullptr, "AnimatedMesh", nullptr);
    pDoc->SetAttribute(root, "MeshName", m_pszMeshName);
    pDoc->SetAttribute(root, "EffectName", m_pszEffectName);
    pDoc->SetIntAttribute(root, "Class", m_nClass);
    pDoc->SetMatrixAttribute(root, "Transform", &m_matTransform);
    pDoc->SetFloatAttribute(root, "ScalingFactor", m_fScalingFactor);
    pDoc->SetFloatAttribute(root, "Brightness", m_fBrightness);
    pDoc->SetFloatAttribute(root, "OriginFactor", m_fOriginFactor);
    pDoc->SetVector3Attribute(root, "BoundingBoxMin", &m_vBoundingBoxMin);
    pDoc->SetVector3Attribute(root, "BoundingBoxMax", &m_vBoundingBoxMax);
    if (m_nAnimationCount > 0) {
        XMLNODE animations = pDoc->AddElement(root, "Animations", nullptr);
        for (const CAnimationProperties* a = m_pFirstAnimation; a; a = a->GetNext())
            a->SaveToFile(pDoc, animations);
        pDoc->ReleaseNode(animations);
    }
    pDoc->ReleaseNode(root);
}

bool CAnimatedMeshProperties::WriteFile() const
{
    if (m_bUnreadable)
        return false;
    CXmlDocument doc;
    BuildDocument(&doc);
    if (doc.Save(FilePath().c_str()) == S_OK)
        return true;
    LogPrint(("ERROR writing animated mesh properties file: " + FilePath()).c_str());
    return false;
}
