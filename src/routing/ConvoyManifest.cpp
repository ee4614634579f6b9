// CConvoyManifest: the list, lookups and launching. Reading and writing the
// files live in ConvoyManifestFile.cpp.
#include "routing/ConvoyManifest.h"

#include "app/log/Log.h"
#include "app/script/ScriptEvent.h"
#include "app/services/SaveFailures.h"
#include "app/services/Timer.h"
#include "app/services/UnreadFileKept.h"
#include "routing/ConvoyDialogs.h"
#include "routing/ConvoyVehicle.h"
#include "routing/DynamicConvoyVehicle.h"
#include "routing/PathFollower.h"
#include "routing/RoutedAnimagedMesh.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/ClassList.h"
#include "scene/objects/GameObject.h"

#include <strings.h>

CConvoyManifest* CConvoyManifest::s_pFirst = nullptr;
int CConvoyManifest::s_nCount = 0;
CConvoyManifest* CConvoyManifest::s_pCurrent = nullptr;

CConvoyManifest::CConvoyManifest() : m_strName(kDefaultName), m_bValid(true) { Link(); }

CConvoyManifest::CConvoyManifest(const char* pszName, float fSpeed)
    : m_strName(pszName ? pszName : ""), m_fSpeed(fSpeed), m_bValid(true)
{
    Link();
}

CConvoyManifest::CConvoyManifest(const char* pszPath)
{
    Link();
    Read(pszPath);
}

void CConvoyManifest::Link()
{
    AppendToClassList(&s_pFirst, this, &CConvoyManifest::m_pNext);
    ++s_nCount;
}

CConvoyManifest::~CConvoyManifest()
{
    RemoveFromClassList(&s_pFirst, this, &CConvoyManifest::m_pNext);
    --s_nCount;
    if (s_pCurrent == this)
        s_pCurrent = s_pFirst;
    CloseManifestEditorFor(this);
}

void CConvoyManifest::DeleteAll()
{
    while (s_pFirst) {
        // The default manifest standing in for a file that did not load, a
        // new one named like it, or the manifest read from a file under
        // another root would write over what the user may still mend.
        if (const std::string kept = s_pFirst->KeptFileWrittenTo(); !kept.empty()) {
            if (s_pFirst->IsChanged())
                TellUnreadFileKept(kept, WhyNotReadWhole(kept, platform::fs::FileKind::kXml));
        } else if (!s_pFirst->SaveIfChanged()) {
            ReportFailedSave(s_pFirst->FilePath());
        }
        delete s_pFirst;
    }
}

CConvoyManifest* CConvoyManifest::FindByName(const char* pszName)
{
    for (CConvoyManifest* p = s_pFirst; p && pszName; p = p->m_pNext)
        if (strcasecmp(p->m_strName.c_str(), pszName) == 0)
            return p;
    return nullptr;
}

std::string CConvoyManifest::MakeConvoyName() const
{
    return m_strName + " " + FormatScriptTime(CGameObject::GetTime());
}

CPathFollower* CConvoyManifest::Launch(CMission* pMission)
{
    auto* pFollower = new CPathFollower(pMission, m_fSpeed, MakeConvoyName().c_str());
    PopulatePath(pFollower);
    return pFollower;
}

void CConvoyManifest::PopulatePath(CPathFollower* pFollower)
{
    // Loading the members' meshes costs no simulation time.
    CTimer::StopMaster();
    const int n = GetMemberCount();
    for (int i = 0; i < n; ++i)
        PopulateMember(m_Members[size_t(i)], pFollower, float(n - 1 - i) * m_fSpacing);
    CTimer::StartMaster();
}

void CConvoyManifest::PopulateMember(const CONVOYMEMBER& member, CPathFollower* pFollower, float fOffset)
{
    if (member.nType == CONVOYMEMBER::kAnimatedMesh) {
        // Whatever the record's class; one without a walk and a run is
        // left out with its own log line.
        CRoutedAnimagedMesh::Create(static_cast<CAnimatedMeshProperties*>(member.pProperties), pFollower, fOffset);
        return;
    }
    auto* pRecord = member.nType == CONVOYMEMBER::kMesh ? static_cast<CMeshProperties*>(member.pProperties) : nullptr;
    const int nClass = pRecord ? pRecord->GetClass() : -1;
    if (nClass == kClassConvoyVehicle) {
        new CConvoyVehicle(pRecord, pFollower, fOffset);
        return;
    }
    if (nClass == kClassDynamicConvoyVehicle && pFollower->GetMission()) {
        new CDynamicConvoyVehicle(pRecord, pFollower, m_fSpeed, fOffset);
        return;
    }
    std::string line = "ERROR: CConvoyManifest could not include \"";
    line += pRecord ? pRecord->GetMeshName() : "";
    line += "\" in convoy";
    LogPrint(line.c_str());
    CreateLogWindow(nullptr);
}
