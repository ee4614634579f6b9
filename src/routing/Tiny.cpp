// CTiny: the class list, construction, the scene element, the animation
// sets with their footfall keys and the device data. The figure's motion
// lives in TinyMotion.cpp.
#include "routing/Tiny.h"

#include "app/audio/Sound.h"
#include "app/log/Log.h"
#include "platform/fs/RefusedNames.h"
#include "platform/math/Random.h"
#include "platform/win/MessageBox.h"
#include "scene/math/MathUtil.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

// Ends of a doubly linked list of the figures in order of creation; the constructor appends and
// the destructor unlinks.
CTiny* CTiny::s_pHead = nullptr;
CTiny* CTiny::s_pTail = nullptr;
int CTiny::s_nCount = 0;
CTiny* CTiny::s_pUpdating = nullptr;
// Shared by all figures and not freed by their destructor.
CSound* CTiny::s_pFootfall[2] = {nullptr, nullptr};

namespace {

constexpr const char* kLoaderCaption = "CTiny::LoadFromFile()";
// How much of each set's detail the compact copy may give up.
constexpr float kLoiterLossiness = 0.8f;
constexpr float kWalkLossiness = 0.4f;
constexpr float kJogLossiness = 0.25f;
constexpr int kJogFootfalls = 8;

// Cuts a name to 49 characters plus the terminator and turns null into an empty string.
void CopyName(char* pszBuffer, const char* pszName)
{
    std::snprintf(pszBuffer, CTiny::kNameSize, "%s", pszName ? pszName : "");
}

} // namespace

// Links the figure into the list before anything can fail. If an animation is missing it returns
// early with the error text set, and the caller has to check GetError and delete the figure.
CTiny::CTiny(const D3DXVECTOR3* pAnchor, CAnimatedMeshProperties* pProperties)
    : CAnimatedMeshObject(pAnchor, pProperties), m_vAnchor(*pAnchor)
{
    m_pPrevTiny = s_pTail;
    (s_pTail ? s_pTail->m_pNextTiny : s_pHead) = this;
    s_pTail = this;
    ++s_nCount;
    AddToMovingList();
    // Starts each figure at a random time from 0 to just under 10, in steps of 10/1024, so that a
    // crowd does not move in step; a masked value of 512 gives 5.0.
    m_dCurrentTime = m_dPreviousTime = double(platform::Rand() & 0x3FF) / 1024.0 * 10.0;
    Place();
    if (!FindAnimations())
        return;
    // Without a controller yet, RestoreDeviceObjects does this work when it creates one.
    if (m_pAnimationController) {
        PrepareAnimationSets();
        StartAnimation();
    }
    CreateFootfallSounds();
    ChooseNewTarget();
    // SetState ignores a state that is already set, so this makes the next call take effect in any
    // case.
    m_nState = kStateNone;
    SetState(platform::Rand() % 4 == 0 ? kStateJog : kStateWalk);
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
}

// A figure without a neighbour on one side is at that end of the list, so the head or tail is
// moved instead of the neighbour's link.
CTiny::~CTiny()
{
    (m_pPrevTiny ? m_pPrevTiny->m_pNextTiny : s_pHead) = m_pNextTiny;
    (m_pNextTiny ? m_pNextTiny->m_pPrevTiny : s_pTail) = m_pPrevTiny;
    --s_nCount;
    // Keeps the static pointer from outliving the figure it points at.
    if (s_pUpdating == this)
        s_pUpdating = nullptr;
}

// Tries random points until one is free. The matrix is moved before the test because IsBlocked
// without an argument checks the figure's own position. After kTries failures the last point
// stands, blocked or not.
void CTiny::Place()
{
    D3DXMATRIX& m = *GetWorldMatrix();
    for (int i = 0; i < kTries; ++i) {
        const D3DXVECTOR3 p = RandomPoint();
        m._41 = p.x, m._42 = p.y, m._43 = p.z;
        if (!IsBlocked())
            break;
    }
    MatrixRotateLocalAxes(&m, RandomRange(0, 2 * D3DX_PI), 0, 0);
}

bool CTiny::FindAnimations()
{
    const CAnimationProperties* pLoiter = FindAnimation("Loiter");
    if (!pLoiter)
        pLoiter = FindAnimation("Idle");
    const CAnimationProperties* pWalk = FindAnimation("Walk");
    const CAnimationProperties* pJog = FindAnimation("Jog");
    if (!pJog)
        pJog = FindAnimation("Run");
    // Names just the first one missing: a record lacking both walk and jog reports "walk".
    const char* pszMissing = !pLoiter ? "loiter" : !pWalk ? "walk" : !pJog ? "jog" : nullptr;
    if (pszMissing) {
        const char* pszName = GetProperties() && GetProperties()->GetName() ? GetProperties()->GetName() : "";
        m_strError = std::string("ERROR: Could not find '") + pszMissing + "' animation for " + pszName;
        LogPrint(m_strError.c_str());
        return false;
    }
    CopyName(m_szLoiterSetName, pLoiter->GetName());
    CopyName(m_szWalkSetName, pWalk->GetName());
    CopyName(m_szJogSetName, pJog->GetName());
    // Speeds follow the size of the mesh: a scaling of 2 and a speed factor of 1.5 give 3. Without
    // a mesh the scaling is 1.
    const float scaling = GetAnimatedMesh() ? GetAnimatedMesh()->GetScalingFactor() : 1.0f;
    m_fWalkSpeed = scaling * pWalk->m_fSpeedFactor;
    m_fJogSpeed = scaling * pJog->m_fSpeedFactor;
    return true;
}

// Replaces the three sets in the controller with compressed copies, the walk and jog ones carrying
// footfall keys. It has to run for each new controller, since the copies belong to the old one.
bool CTiny::PrepareAnimationSets()
{
    double walkPeriod = 0, jogPeriod = 0;
    FindAnimationSet(m_szWalkSetName, &walkPeriod);
    FindAnimationSet(m_szJogSetName, &jogPeriod);
    ID3DXAnimationSet* pWalk = nullptr;
    double ticks = 4800;
    if (SUCCEEDED(m_pAnimationController->GetAnimationSetByName(m_szWalkSetName, &pWalk))) {
        ticks = pWalk->GetSourceTicksPerSecond();
        pWalk->Release();
    }
    // Key times count the set's own ticks over its period.
    const float walkTicks = float(walkPeriod * ticks), jogTicks = float(jogPeriod * ticks);
    // The keys hold pointers into this figure's m_anFootfall, so the figure has to outlive their
    // use. A walk of 4800 ticks gets footfall 0 at tick 0 and footfall 1 at tick 2400.
    const D3DXKEY_CALLBACK walkKeys[2] = {{0, &m_anFootfall[0]}, {walkTicks / 2, &m_anFootfall[1]}};
    D3DXKEY_CALLBACK jogKeys[kJogFootfalls];
    for (int i = 0; i < kJogFootfalls; ++i)
        jogKeys[i] = {float(i) * jogTicks / kJogFootfalls, &m_anFootfall[i % 2 == 0 ? 1 : 0]};
    ReplaceWithKeyedCopy(m_szLoiterSetName, kLoiterLossiness, nullptr, 0);
    ReplaceWithKeyedCopy(m_szWalkSetName, kWalkLossiness, walkKeys, 2);
    ReplaceWithKeyedCopy(m_szJogSetName, kJogLossiness, jogKeys, kJogFootfalls);
    // Looked up only now, because unregistering and registering sets can change their indices.
    m_nLoiterSet = FindAnimationSet(m_szLoiterSetName, nullptr);
    m_nWalkSet = FindAnimationSet(m_szWalkSetName, nullptr);
    m_nJogSet = FindAnimationSet(m_szJogSetName, nullptr);
    return m_nLoiterSet >= 0 && m_nWalkSet >= 0 && m_nJogSet >= 0;
}

bool CTiny::ReplaceWithKeyedCopy(const char* pszName, float fLossiness, const D3DXKEY_CALLBACK* pKeys, UINT nKeys)
{
    const int nIndex = FindAnimationSet(pszName, nullptr);
    ID3DXAnimationSet *pSet = nullptr, *pCopy = nullptr;
    if (nIndex < 0 || FAILED(m_pAnimationController->GetAnimationSet(UINT(nIndex), &pSet)))
        return false;
    // Each step runs only if the one before succeeded, so a failed compression leaves the original
    // set registered.
    const bool bDone = SUCCEEDED(D3DXCompressAnimationSet(pSet, fLossiness, nKeys, pKeys, &pCopy)) &&
                       SUCCEEDED(m_pAnimationController->UnregisterAnimationSet(pSet)) &&
                       SUCCEEDED(m_pAnimationController->RegisterAnimationSet(pCopy));
    // Gives back the references obtained here; the controller keeps its own on a registered set.
    pSet->Release();
    if (pCopy)
        pCopy->Release();
    return bDone;
}

// The controller brought to the figure's animation time, the current track
// playing at full weight.
void CTiny::StartAnimation()
{
    m_pAnimationController->ResetTime();
    // Advancing is relative, so the reset above makes the controller land exactly on the figure's
    // time. With no callback handler, the footfall keys passed on the way stay silent.
    m_pAnimationController->AdvanceTime(m_dCurrentTime, nullptr);
    m_pAnimationController->SetTrackEnable(UINT(m_nCurrentTrack), TRUE);
    m_pAnimationController->SetTrackWeight(UINT(m_nCurrentTrack), 1.0f);
    m_pAnimationController->SetTrackSpeed(UINT(m_nCurrentTrack), 1.0f);
}

// Makes a sound only if it was never made or has left the sound list, so later figures share the
// existing ones.
void CTiny::CreateFootfallSounds()
{
    for (int i = 0; i < 2; ++i)
        if (!s_pFootfall[i] || !CSound::IsListed(s_pFootfall[i]))
            s_pFootfall[i] = new CSound(kFootfallSounds[i]);
}

// Checks the list on each call, since a sound may be gone while the pointer remains. An index
// other than 0 or 1 gives null.
CSound* CTiny::GetFootfallSound(int i)
{
    CSound* pSound = i == 0 || i == 1 ? s_pFootfall[i] : nullptr;
    return pSound && CSound::IsListed(pSound) ? pSound : nullptr;
}

HRESULT CTiny::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // An existing controller means there is nothing to restore.
    if (m_pAnimationController)
        return 0;
    if (CAnimatedMeshObject::RestoreDeviceObjects(pDevice) != 0 || !m_pAnimationController)
        return E_FAIL;
    // A figure with missing animations has no set names to prepare, so it stops here without
    // failing.
    if (!m_strError.empty())
        return 0;
    PrepareAnimationSets();
    ID3DXAnimationSet* pSaved = nullptr;
    // The saved name, not a pointer, finds the set again, because the new controller holds new
    // copies. The track then resumes the animation it had before the device data went.
    if (!m_strSavedSetName.empty() &&
        SUCCEEDED(m_pAnimationController->GetAnimationSetByName(m_strSavedSetName.c_str(), &pSaved))) {
        m_pAnimationController->SetTrackAnimationSet(UINT(m_nCurrentTrack), pSaved);
        pSaved->Release();
    }
    StartAnimation();
    return 0;
}

// Notes the current track's set name while the controller still exists. A call without a
// controller keeps the name saved earlier.
void CTiny::DeleteDeviceObjects()
{
    ID3DXAnimationSet* pSet = nullptr;
    if (m_pAnimationController &&
        SUCCEEDED(m_pAnimationController->GetTrackAnimationSet(UINT(m_nCurrentTrack), &pSet))) {
        m_strSavedSetName = pSet->GetName();
        pSet->Release();
    }
    CAnimatedMeshObject::DeleteDeviceObjects();
}

void CTiny::LoadFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    const std::optional<std::string> name = pDoc->GetFileNameAttribute(element, "Name");
    if (!name) {
        MessageBox(nullptr, "Animated mesh properties file name missing", kLoaderCaption, MB_OK | MB_ICONERROR);
        return;
    }
    CAnimatedMeshProperties* pProperties = CAnimatedMeshProperties::FindOrRead(name->c_str());
    if (!pProperties) {
        // A name the program could not hold was said where it was read.
        if (platform::fs::RefusedNameReason(*name).empty()) {
            const std::string text = "Animated mesh properties file not found: " + *name;
            MessageBox(nullptr, text.c_str(), kLoaderCaption, MB_OK | MB_ICONERROR);
        }
        return;
    }
    const D3DXVECTOR3 anchor = pDoc->GetCheckedVector3Attribute(element, "Anchor", kAnyCoordinate);
    // The constructor puts the figure in the list, so no pointer is kept here; one that reports an
    // error is deleted at once.
    auto* pTiny = new CTiny(&anchor, pProperties);
    if (pTiny->GetError())
        delete pTiny;
}

// Writes the two attributes LoadFromFile reads. Position and gait are not stored, so a loaded
// figure is placed afresh around its anchor.
void CTiny::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    XMLNODE element = pDoc->AddElement(parent, "Tiny", nullptr);
    if (element == INVALID_XMLNODE)
        return;
    pDoc->SetAttribute(element, "Name", GetProperties() ? GetProperties()->GetName() : nullptr);
    pDoc->SetVector3Attribute(element, "Anchor", &m_vAnchor);
    pDoc->ReleaseNode(element);
}
