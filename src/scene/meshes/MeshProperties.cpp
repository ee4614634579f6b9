// The record list, its lookups and the "Globals" values.
#include "scene/meshes/MeshProperties.h"

#include "app/log/Log.h"
#include "app/services/RegistrySettings.h"
#include "app/services/UnreadFileKept.h"
#include "app/xml/XmlFileDamage.h"
#include "platform/fs/FolderFiles.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/fs/RefusedNames.h"
#include "platform/win/MessageBox.h"
#include "platform/math/Random.h"
#include "scene/objects/ObjectType.h"
#include "vehicles/TireTrack.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

CMeshProperties* CMeshProperties::s_pFirst = nullptr;
CMeshProperties* CMeshProperties::s_pLast = nullptr;
int CMeshProperties::s_nCount = 0;
std::vector<std::string> CMeshProperties::s_UnreadableFiles;
float CMeshProperties::s_fGravity = 15.0f;
float CMeshProperties::s_fDustIntensity = 0.486f;
float CMeshProperties::s_fTireDebrisFactor = 396.3f;

namespace {

constexpr const char* kGlobals = "Globals";
constexpr float kDefaultGravity = 15.0f;
// What the driving-dynamics dialog's Gravity slider reaches; none or less is
// no gravity at all, so the default stands in for it.
constexpr FileNumberRange kGravityRange{1.0f, 15.0f, true};
// Seconds, as the "Tire tracks" slider of the driving dynamics reaches.
constexpr FileNumberRange kTireTrackLifetimeRange{0.0f, 2.5f};

void CopyName(char* dest, const char* source)
{
    std::strncpy(dest, source ? source : "", CMeshProperties::kNameSize - 1);
    dest[CMeshProperties::kNameSize - 1] = '\0';
}

bool EndsWithX(const char* name)
{
    const std::size_t n = std::strlen(name);
    return n >= 2 && name[n - 2] == '.' && (name[n - 1] == 'x' || name[n - 1] == 'X');
}

} // namespace

CMeshProperties::CMeshProperties(const char* xFileName)
{
    Construct();
    CopyName(m_szMeshName, xFileName);
    CopyName(m_szXFile[0], xFileName);
    CopyName(m_szShadowMesh, xFileName);
    if (EndsWithX(m_szMeshName))
        m_szMeshName[std::strlen(m_szMeshName) - 2] = '\0';
}

CMeshProperties::~CMeshProperties()
{
    --s_nCount;
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    else
        s_pFirst = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
    else
        s_pLast = m_pPrev;
    WriteFile();
    if (s_nCount == 0)
        WriteGlobals();
}

void CMeshProperties::Construct()
{
    m_pPrev = s_pLast;
    if (s_pLast)
        s_pLast->m_pNext = this;
    else
        s_pFirst = this;
    s_pLast = this;
    ++s_nCount;
    m_szMeshName[0] = m_szShadowMesh[0] = m_szNormalMap[0] = '\0';
    for (int i = 0; i < kLodCount; ++i) {
        m_szXFile[i][0] = '\0';
        m_nMinimumPixels[i] = 0;
    }
    m_fBrightness = 0;
    m_fContrast = 0;
    m_fScalingFactor = kDefaultScalingFactor;
    D3DXMatrixIdentity(&m_matTransform);
    m_dwFlags = kDefaultFlags;
    m_nClass = kDefaultClass;
}

void CMeshProperties::LoadAll()
{
    // Taken as stored, but for gravity, which the vehicle physics divides
    // and integrates by, and the tyre tracks' lifetime, which bounds how many
    // marks live at once (one is laid every half wheel radius driven): each
    // held to what its slider reaches, so that the value written back at
    // exit is one the dialog can show. The dust clamp belongs to the setter
    // only.
    s_fGravity = ReadCheckedRegistryFloat(kGlobals, "Gravity", kDefaultGravity, kGravityRange);
    s_fDustIntensity = ReadRegistryFloat(kGlobals, "DustIntensity", 0.486f);
    CTireTrack::SetLifetime(
        ReadCheckedRegistryFloat(kGlobals, "TireTrackLifetime", 1.95f, kTireTrackLifetimeRange));
    s_fTireDebrisFactor = ReadRegistryFloat(kGlobals, "TireDebrisFactor", 396.3f);

    // In name order, so that lookups by name find the same record every run.
    // Whatever stands under a record's name is tried, so that what cannot be
    // read (a folder, a pipe) is said and kept.
    for (const std::string& file :
         platform::fs::ListFolderFiles("Models", ".smp", platform::fs::FolderEntries::Any))
        LoadFile(platform::fs::WithoutExtension(file).c_str());
}

void CMeshProperties::LoadFile(const char* name)
{
    const std::string path = std::string("Models\\") + name + ".smp";
    CXmlDocument doc;
    if (doc.Load(path.c_str()) != S_OK) {
        if (!doc.WasLoadFailureSaid())
            LogPrint(doc.WithLoadFailure("ERROR opening mesh properties file: " + path).c_str(), false);
        if (platform::fs::IsFileThere(path))
            s_UnreadableFiles.push_back(path);
        return;
    }
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE) {
        LogPrint(("ERROR: Mesh properties file bad format. " + path).c_str(), false);
        s_UnreadableFiles.push_back(path);
        return;
    }
    // Read as a record whatever its root is called, but not written back:
    // under another root it may be another program's file.
    if (SayForeignRootKept(&doc, root, kRootName, path))
        s_UnreadableFiles.push_back(path);
    new CMeshProperties(name, &doc, root);
    doc.ReleaseNode(root);
}

std::string CMeshProperties::DescribeMissingRecord(const char* name)
{
    const std::string path = std::string("Models\\") + name + ".smp";
    if (!platform::fs::IsFileThere(path))
        return path + ": it is missing";
    CXmlDocument doc;
    if (doc.Load(path.c_str()) != S_OK)
        return path + ": " + doc.GetLoadFailure();
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE)
        return path + ": it holds no mesh properties";
    doc.ReleaseNode(root);
    // Read now, but not when the records were loaded at the start.
    return path + ": it was not there when the program started";
}

void CMeshProperties::SayRecordNotFound(HWND hOwner, const char* pszCaption, const std::string& name, bool bByXFile)
{
    static std::set<std::string> s_said;
    // A record whose file would not read was said with its reason at the
    // start, as was a name the program could not hold where it was read.
    const bool bSaid = !platform::fs::RefusedNameReason(name).empty() ||
                       (!bByXFile && IsUnreadableFile("Models\\" + name + ".smp"));
    if (bSaid)
        return;
    if (!s_said.insert((bByXFile ? "x\n" : "record\n") + name).second)
        return;
    const std::string why =
        bByXFile ? "No record in Models names the X file " + name : DescribeMissingRecord(name.c_str());
    const std::string text = "Mesh property not found: " + name + "\n\n" + why;
    MessageBox(hOwner, text.c_str(), pszCaption, MB_OK | MB_ICONERROR);
}

void CMeshProperties::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
    s_UnreadableFiles.clear();
}

bool CMeshProperties::IsUnreadableFile(const std::string& path)
{
    return std::any_of(s_UnreadableFiles.begin(), s_UnreadableFiles.end(),
                       [&](const std::string& name) { return strcasecmp(name.c_str(), path.c_str()) == 0; });
}

void CMeshProperties::WriteGlobals()
{
    WriteRegistryFloat(kGlobals, "Gravity", s_fGravity);
    WriteRegistryFloat(kGlobals, "DustIntensity", s_fDustIntensity);
    WriteRegistryFloat(kGlobals, "TireTrackLifetime", CTireTrack::GetLifetime());
    WriteRegistryFloat(kGlobals, "TireDebrisFactor", s_fTireDebrisFactor);
}

CMeshProperties* CMeshProperties::GetByMeshName(const char* name)
{
    for (CMeshProperties* p = s_pFirst; p && name; p = p->m_pNext)
        if (strcasecmp(p->m_szMeshName, name) == 0)
            return p;
    return nullptr;
}

CMeshProperties* CMeshProperties::GetByXFileName(const char* file)
{
    for (CMeshProperties* p = s_pFirst; p && file; p = p->m_pNext)
        if (strcasecmp(p->m_szXFile[0], file) == 0)
            return p;
    return nullptr;
}

CMeshProperties* CMeshProperties::GetFirstVehicle()
{
    CMeshProperties* p = s_pFirst;
    return p && p->m_nClass != OBJTYPE_VEHICLE ? p->GetNextVehicle() : p;
}

CMeshProperties* CMeshProperties::GetNextVehicle() const
{
    CMeshProperties* p = m_pNext;
    while (p && p->m_nClass != OBJTYPE_VEHICLE)
        p = p->m_pNext;
    return p;
}

CMeshProperties* CMeshProperties::GetDefaultVehicle()
{
    for (CMeshProperties* p = GetFirstVehicle(); p; p = p->GetNextVehicle())
        if (p->m_dwFlags & kDefaultVehicle)
            return p;
    return GetFirstVehicle();
}

CMeshProperties* CMeshProperties::GetRandomVehicle()
{
    int n = 0;
    for (CMeshProperties* p = GetFirstVehicle(); p; p = p->GetNextVehicle())
        ++n;
    if (n == 0)
        return nullptr;
    int r = platform::Rand() % n;
    CMeshProperties* p = GetFirstVehicle();
    while (r-- > 0)
        p = p->GetNextVehicle();
    return p;
}

int CMeshProperties::GetAttractModeProps(CMeshProperties*** pppProps)
{
    int n = 0;
    for (CMeshProperties* p = s_pFirst; p; p = p->m_pNext)
        n += (p->m_dwFlags & kAttractModeProp) ? 1 : 0;
    *pppProps = n ? new CMeshProperties*[n] : nullptr;
    int i = 0;
    for (CMeshProperties* p = s_pFirst; p; p = p->m_pNext)
        if (p->m_dwFlags & kAttractModeProp)
            (*pppProps)[i++] = p;
    return n;
}

void CMeshProperties::GetMeshName(char* buffer) const { std::strcpy(buffer, m_szMeshName); }

void CMeshProperties::SetMeshName(const char* name) { CopyName(m_szMeshName, name); }

void CMeshProperties::GetXFileName(char* buffer) const { std::strcpy(buffer, m_szXFile[0]); }

void CMeshProperties::SetDustIntensity(float f)
{
    if (f > 1.0f)
        f = 1.0f;
    if (f < 0.0f)
        f = 0.0f;
    s_fDustIntensity = f;
}
