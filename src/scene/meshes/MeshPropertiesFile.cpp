// The .smp file of a record: reading, level-of-detail order, writing.
#include "scene/meshes/MeshProperties.h"

#include "app/log/Log.h"
#include "app/services/SaveFailures.h"
#include "app/services/UnreadFileKept.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "scene/objects/ObjectType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

// Each of a record's fields names a file.
void CopyAttribute(CXmlDocument* pDoc, XMLNODE node, const char* name, char* dest)
{
    if (const std::optional<std::string> text = pDoc->GetFileNameAttribute(node, name)) {
        std::strncpy(dest, text->c_str(), CMeshProperties::kNameSize - 1);
        dest[CMeshProperties::kNameSize - 1] = '\0';
    }
}

} // namespace

CMeshProperties::CMeshProperties(const char* meshName, CXmlDocument* pDoc, XMLNODE root)
{
    Construct();
    SetMeshName(meshName);
    ReadDocument(pDoc, root);
    // The orientation never moves the mesh: its origin comes from the origin mode.
    m_matTransform._41 = m_matTransform._42 = m_matTransform._43 = 0;
    CXmlDocument asRead;
    BuildDocument(&asRead);
    m_Saved.Take(&asRead, FilePath().c_str());
    if (m_szXFile[0][0] == '\0')
        MessageBox(CGameObject::GetMainWindow(), "No .X filename for mesh property", m_szMeshName, MB_OK);
}

void CMeshProperties::ReadDocument(CXmlDocument* pDoc, XMLNODE root)
{
    CopyAttribute(pDoc, root, "File", m_szXFile[0]);
    XMLNODE xfiles = pDoc->FindChild(root, "XFiles");
    if (xfiles != INVALID_XMLNODE) {
        ReadLods(pDoc, xfiles);
        SortLODs();
        CopyAttribute(pDoc, xfiles, "ShadowMesh", m_szShadowMesh);
    }
    pDoc->ReleaseNode(xfiles);
    XMLNODE special = pDoc->FindChild(root, "SpecialTextures");
    CopyAttribute(pDoc, special, "NormalMap", m_szNormalMap);
    pDoc->ReleaseNode(special);

    m_fBrightness = FiniteOr(pDoc->GetFloatAttribute(root, "Brightness", 0.0f), 0.0f, "Brightness");
    m_fContrast = FiniteOr(pDoc->GetFloatAttribute(root, "Contrast", 0.0f), 0.0f, "Contrast");
    // A thin file takes what a new record gets: a missing scale read as 0
    // would make the mesh vanish and be written back as 0. Beyond what the
    // Scale slider reaches, its bounds vanish or grow without end.
    m_fScalingFactor = pDoc->GetFloatAttribute(root, "ScalingFactor", kDefaultScalingFactor);
    if (!(m_fScalingFactor >= kSliderFactor.fLowest && m_fScalingFactor <= kSliderFactor.fHighest)) {
        LogBadField("ScalingFactor");
        m_fScalingFactor = kDefaultScalingFactor;
    }
    m_matTransform = pDoc->GetMatrixAttribute(root, "Transform");
    if (!std::all_of(&m_matTransform._11, &m_matTransform._11 + 16, [](float f) { return std::isfinite(f); })) {
        LogBadField("Transform");
        D3DXMatrixIdentity(&m_matTransform);
    }
    m_dwFlags = DWORD(pDoc->GetIntAttribute(root, "Flags", int(kDefaultFlags)));
    m_nClass = pDoc->GetIntAttribute(root, "Class", kDefaultClass);
    if (m_nClass < OBJTYPE_NONE || m_nClass > OBJTYPE_DATAFUSIONICON) {
        LogBadField("Class");
        m_nClass = kDefaultClass;
    }
    m_DrivingDynamics.Read(pDoc, root);
}

void CMeshProperties::LogBadField(const char* pszField) const
{
    LogPrint(("ERROR: " + FilePath() + ": " + pszField + " makes no sense; the default is used").c_str(), false);
}

float CMeshProperties::FiniteOr(float fValue, float fDefault, const char* pszField) const
{
    if (std::isfinite(fValue))
        return fValue;
    LogBadField(pszField);
    return fDefault;
}

std::string CMeshProperties::FilePath() const
{
    std::string name = m_szMeshName;
    const std::size_t n = name.size();
    if (n >= 2 && name[n - 2] == '.' && (name[n - 1] == 'x' || name[n - 1] == 'X'))
        name.resize(n - 2);
    return "Models\\" + name + ".smp";
}

void CMeshProperties::ReadLods(CXmlDocument* pDoc, XMLNODE xfiles)
{
    // The children from the first "LOD" on, whatever their names.
    const int count = std::min(pDoc->GetChildCount(xfiles), kLodCount);
    XMLNODE node = pDoc->FindChild(xfiles, "LOD");
    for (int i = 0; i < count && node != INVALID_XMLNODE; ++i) {
        m_szXFile[i][0] = '\0';
        CopyAttribute(pDoc, node, "XFile", m_szXFile[i]);
        m_nMinimumPixels[i] = pDoc->GetIntAttribute(node, "MinimumPixels", 0);
        XMLNODE next = pDoc->GetNextSibling(node);
        pDoc->ReleaseNode(node);
        node = next;
    }
    pDoc->ReleaseNode(node);
}

void CMeshProperties::SortLODs()
{
    struct Entry {
        int pixels;
        const char* file;
    };
    char files[kLodCount][kNameSize];
    Entry entries[kLodCount];
    for (int i = 0; i < kLodCount; ++i) {
        std::memcpy(files[i], m_szXFile[i], kNameSize);
        entries[i] = {files[i][0] ? m_nMinimumPixels[i] : 0, files[i]};
    }
    // Selection sort: each place from the last takes the last smallest entry
    // before it, which also fixes where equal thresholds go.
    for (int place = kLodCount - 1; place > 0; --place) {
        int candidate = 0;
        for (int j = 0; j <= place; ++j)
            if (entries[j].pixels <= entries[candidate].pixels)
                candidate = j;
        std::swap(entries[candidate], entries[place]);
    }
    // An empty place is cleared: keeping what it held would list a file
    // that moved up a second time.
    for (int i = 0; i < kLodCount; ++i) {
        const bool empty = entries[i].file[0] == '\0';
        m_nMinimumPixels[i] = empty ? 0 : entries[i].pixels;
        std::memcpy(m_szXFile[i], empty ? "" : entries[i].file, empty ? 1 : kNameSize);
    }
}

void CMeshProperties::BuildDocument(CXmlDocument* pDoc) const
{
    XMLNODE root = pDoc->AddElement(nullptr, kRootName, nullptr);
    pDoc->SetAttribute(root, "File", m_szXFile[0]);
    pDoc->SetFloatAttribute(root, "Brightness", m_fBrightness);
    pDoc->SetFloatAttribute(root, "Contrast", m_fContrast);
    pDoc->SetFloatAttribute(root, "ScalingFactor", m_fScalingFactor);
    pDoc->SetMatrixAttribute(root, "Transform", &m_matTransform);
    pDoc->SetIntAttribute(root, "Flags", int(m_dwFlags));
    pDoc->SetIntAttribute(root, "Class", m_nClass);

    XMLNODE xfiles = pDoc->AddElement(root, "XFiles", nullptr);
    if (m_szShadowMesh[0])
        pDoc->SetAttribute(xfiles, "ShadowMesh", m_szShadowMesh);
    for (int i = 0; i < kLodCount; ++i) {
        if (!m_szXFile[i][0])
            continue;
        XMLNODE lod = pDoc->AddElement(xfiles, "LOD", nullptr);
        pDoc->SetAttribute(lod, "XFile", m_szXFile[i]);
        pDoc->SetIntAttribute(lod, "MinimumPixels", m_nMinimumPixels[i]);
        pDoc->ReleaseNode(lod);
    }
    pDoc->ReleaseNode(xfiles);
    if (m_szNormalMap[0]) {
        XMLNODE special = pDoc->AddElement(root, "SpecialTextures", nullptr);
        pDoc->SetAttribute(special, "NormalMap", m_szNormalMap);
        pDoc->ReleaseNode(special);
    }
    m_DrivingDynamics.Write(pDoc, root);
    pDoc->ReleaseNode(root);
}

bool CMeshProperties::WriteFile() const
{
    const std::string path = FilePath();
    CXmlDocument doc;
    BuildDocument(&doc);
    // A file that could not be read is kept; what this run made for it is
    // told lost.
    if (IsUnreadableFile(path)) {
        if (m_Saved.IsChanged(&doc, path.c_str()))
            TellUnreadFileKept(path, "");
        return false;
    }
    if (m_Saved.SaveIfChanged(&doc, path.c_str()) == S_OK)
        return true;
    // The box, logged as every box is, names the file and the reason.
    ReportFailedSave(path);
    return false;
}
