// The ".amp" file of an animated-mesh record: reading and writing.
#include "scene/animated/AnimatedMeshProperties.h"

#include "app/log/Log.h"
#include "app/services/SaveFailures.h"
#include "app/services/UnreadFileKept.h"
#include "app/xml/XmlFileDamage.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr const char* kRootName = "AnimatedMesh";

// Beyond this a coordinate or a matrix entry is no figure's.
constexpr float kLargestValue = 1e6f;

constexpr FileNumberRange kBrightnessRange{-1.0f, 1.0f};

// A field that names a file, as the record keeps it: a new[] copy, null
// when missing.
char* NewFileName(CXmlDocument* pDoc, XMLNODE node, const char* pszName)
{
    const std::optional<std::string> name = pDoc->GetFileNameAttribute(node, pszName);
    if (!name)
        return nullptr;
    char* copy = new char[name->size() + 1];
    std::memcpy(copy, name->c_str(), name->size() + 1);
    return copy;
}

bool IsSane(float f) { return std::isfinite(f) && std::fabs(f) <= kLargestValue; }

bool IsSane(const D3DXVECTOR3& v) { return IsSane(v.x) && IsSane(v.y) && IsSane(v.z); }

// Values no figure can have (not numbers, absurdly large) take the defaults
// of a new record, with a log line each; the record is then not written back
// with them, as nothing the user changed differs from the file.
void RefuseAbsurdValues(CAnimatedMeshProperties* r)
{
    auto refuse = [r](const char* pszField) {
        LogPrint(("ERROR: " + r->FilePath() + ": " + pszField + " makes no sense; the default is used").c_str());
    };
    if (!std::all_of(&r->m_matTransform._11, &r->m_matTransform._11 + 16, [](float f) { return IsSane(f); })) {
        refuse("Transform");
        D3DXMatrixIdentity(&r->m_matTransform);
    }
    if (!IsSane(r->m_fOriginFactor)) {
        refuse("OriginFactor");
        r->m_fOriginFactor = 0;
    }
    if (!IsSane(r->m_vBoundingBoxMin) || !IsSane(r->m_vBoundingBoxMax)) {
        refuse("BoundingBox");
        r->m_vBoundingBoxMin = r->m_vBoundingBoxMax = D3DXVECTOR3(0, 0, 0);
    }
}

} // namespace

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
    // What the file holds as the program writes it: an unchanged record is
    // not written at exit.
    auto takeSnapshot = [this, &path] {
        CXmlDocument asRead;
        BuildDocument(&asRead);
        m_Saved.Take(&asRead, path.c_str());
    };
    CXmlDocument doc;
    if (doc.Load(path.c_str()) != S_OK) {
        if (!doc.WasLoadFailureSaid()) {
            LogPrint(doc.WithLoadFailure("Failed to open Animated Mesh Properties file").c_str());
            LogPrint(m_pszName);
        }
        // A file that is there but damaged or refused stays as it is:
        // writing the defaults over it at exit would lose what it held.
        m_bUnreadable = platform::fs::IsFileThere(path);
        // A record made up for a name without a file becomes one only when
        // the user edits it; one that stands for a file not read tells the
        // user's edits lost.
        takeSnapshot();
        return;
    }
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE) {
        LogPrint("Animated Mesh Properties invalid format");
        LogPrint(path.c_str());
        m_bUnreadable = true;
        takeSnapshot();
        return;
    }
    // Read as any record is, whatever its root is called; but a file of
    // another root may be something else of the user's, which a record
    // written at exit would replace.
    if (SayForeignRootKept(&doc, root, kRootName, path))
        m_bUnreadable = true;
    ReadDocument(&doc, root);
    doc.ReleaseNode(root);
    RefuseAbsurdValues(this);
    takeSnapshot();
}

void CAnimatedMeshProperties::ReadDocument(CXmlDocument* pDoc, XMLNODE root)
{
    m_pszMeshName = NewFileName(pDoc, root, "MeshName");
    m_pszEffectName = NewFileName(pDoc, root, "EffectName");
    m_nClass = pDoc->GetIntAttribute(root, "Class", 0);
    m_matTransform = pDoc->GetMatrixAttribute(root, "Transform");
    // A missing or unusable scale is 1: at 0 the figure would vanish, and the
    // editor divides by the old scale and takes its logarithm. Unbounded, a
    // scale of 1e37 made the bounding box infinite and kept it in the record.
    m_fScalingFactor = pDoc->GetCheckedFloatAttribute(root, "ScalingFactor", 1.0f, kSliderFactor);
    // Added to every colour channel: beyond 1 either way the figure is all
    // white or all black.
    m_fBrightness = pDoc->GetCheckedFloatAttribute(root, "Brightness", 0.0f, kBrightnessRange);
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
    XMLNODE root = pDoc->AddElement(nullptr, kRootName, nullptr);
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
    CXmlDocument doc;
    BuildDocument(&doc);
    if (m_bUnreadable) {
        if (m_Saved.IsChanged(&doc, FilePath().c_str()))
            TellUnreadFileKept(FilePath(), "");
        return false;
    }
    if (m_Saved.SaveIfChanged(&doc, FilePath().c_str()) == S_OK)
        return true;
    // The box, logged as every box is, names the file and the reason.
    ReportFailedSave(FilePath());
    return false;
}
