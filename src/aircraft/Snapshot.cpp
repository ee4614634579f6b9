// A photo's life in the list: superseding, deleting, judging, flashing and
// fading.
#include "aircraft/Snapshot.h"

#include "mission/PhotoOp.h"
#include "platform/math/Pi.h"

#include <algorithm>
#include <cmath>

// Keeps the photos in a linked list with static ends and moves each through judgement, flash and
// fade. Supersede, Judge and the delete functions mostly set flags; FrameMove then carries them
// out over the following frames, with Flash leading to EndFlash and Fade destroying photos marked
// as deleted. s_pCurrent is the photo the viewer works on, so code that removes or replaces a
// photo must keep it valid. Red flags are also counted on the photo-op, which is looked up by id
// each time.
CSnapshot* CSnapshot::s_pFirst = nullptr;
CSnapshot* CSnapshot::s_pLast = nullptr;
CSnapshot* CSnapshot::s_pCurrent = nullptr;
int CSnapshot::s_nCount = 0;
int CSnapshot::s_nSerialCounter = 0;
bool CSnapshot::s_bShowSnapshots = true;
float CSnapshot::s_fGlowPulse = 1.0f;
// Both flash materials are shared by all photos, and Flash overwrites their emissive colour each
// frame it runs.
D3DMATERIAL9 CSnapshot::s_RedFlashMaterial = {{0, 0, 0, 1}, {}, {}, {0.75f, 0.3f, 0.3f, 1}, 0};
D3DMATERIAL9 CSnapshot::s_GreenFlashMaterial = {{0, 0, 0, 1}, {}, {}, {0.3f, 0.75f, 0.3f, 1}, 0};

namespace {

// Radians per second of a judgement flash; it lasts half a turn.
constexpr float kFlashSpeed = 12.0f;
// Alpha per second of a fade.
constexpr float kFadeSpeed = 500.0f;
constexpr float kOpaque = 255.0f;

// The alpha goes into the top byte over black: 127.5 becomes 0x7F000000. The conversion to the
// unsigned D3DCOLOR comes before the shift, since 255 << 24 does not fit an int.
D3DCOLOR ColorOf(float fAlpha) { return D3DCOLOR(int(fAlpha)) << 24; }

void SetEmissive(D3DMATERIAL9* pMaterial, float r, float g, float b)
{
    pMaterial->Emissive = {r, g, b, 1};
}

// Does nothing when the photo-op no longer exists.
void LowerRedFlag(int nPhotoOpId)
{
    if (CPhotoOp* pPhotoOp = CPhotoOp::FindById(nPhotoOpId))
        pPhotoOp->ChangeRedFlagCount(false);
}

} // namespace

CSnapshot::CSnapshot(float fFieldOfView, int nSerialNumber, int nPhotoOpId)
    : CGameObject(0xFFFFFFFF), m_fFieldOfView(fFieldOfView), m_nAircraftId(nSerialNumber), m_nPhotoOpId(nPhotoOpId),
      m_nPhotoNumber(s_nSerialCounter++)
{
    ++s_nCount;
    m_pPrevSnapshot = s_pLast;
    (s_pLast ? s_pLast->m_pNextSnapshot : s_pFirst) = this;
    s_pLast = this;
    m_nUseStamp = GetFrameCount();
    D3DXMatrixIdentity(&m_matCapture);
}

// The photo is unlinked before s_pFirst is tested, so the last one to go sees an empty list,
// closes the dialog and releases the textures that all photos share.
CSnapshot::~CSnapshot()
{
    DeleteChips();
    --s_nCount;
    (m_pPrevSnapshot ? m_pPrevSnapshot->m_pNextSnapshot : s_pFirst) = m_pNextSnapshot;
    (m_pNextSnapshot ? m_pNextSnapshot->m_pPrevSnapshot : s_pLast) = m_pPrevSnapshot;
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    ReleaseGpuObjects();
    if (m_pFullCopy)
        m_pFullCopy->Release();
    if (m_pReducedCopy)
        m_pReducedCopy->Release();
    if (!s_pFirst) {
        ClosePhotoDialog();
        ReleaseSharedTextures();
    }
}

void CSnapshot::DeleteChips()
{
    while (CHIPRECT* chip = m_pLastChip) {
        m_pLastChip = chip->previous;
        delete chip;
    }
    m_pFirstChip = nullptr;
}

void CSnapshot::SetTimeStamp(const std::tm& stamp, int nMilliseconds)
{
    m_TimeStamp = stamp;
    m_nMilliseconds = nMilliseconds;
}

int CSnapshot::TimeOfDayMilliseconds(const CSnapshot* pPhoto)
{
    const std::tm& t = pPhoto->m_TimeStamp;
    // The date is left out: photos of different days compare by the clock.
    return pPhoto->m_nMilliseconds + 1000 * t.tm_sec + 60000 * t.tm_min + 3600000 * t.tm_hour;
}

// Measures between the targets, so two photos of one existing photo-op are at distance 0 wherever
// they were taken from.
bool CSnapshot::IsNearTarget(CSnapshot* pA, CSnapshot* pB)
{
    const D3DXVECTOR3 d = pA->GetTarget() - pB->GetTarget();
    return D3DXVec3Length(&d) < 20.0f;
}

CSnapshot* CSnapshot::Create(float fFieldOfView, int nAircraftId, int nPhotoOpId)
{
    auto* pPhoto = new CSnapshot(fFieldOfView, nAircraftId, nPhotoOpId);
    if (!pPhoto->Capture()) {
        // Nothing of it stays but its used-up serial number.
        delete pPhoto;
        return nullptr;
    }
    // Runs only after a successful capture, so a failed one leaves the older photos as they were.
    pPhoto->Supersede();
    // Flights go on taking photos while one is viewed: the open bar counts
    // the new one and lists its aircraft.
    if (s_pCurrent) {
        FillAircraftList();
        RefreshPhotoDialog(s_pCurrent);
    }
    return pPhoto;
}

// Returns the previous setting so that a caller can restore it.
bool CSnapshot::SetShowSnapshots(bool bShow)
{
    const bool bPrevious = s_bShowSnapshots;
    s_bShowSnapshots = bShow;
    return bPrevious;
}

D3DXVECTOR3 CSnapshot::GetTarget()
{
    // Looked up each time, so a photo never holds on to a deleted photo-op.
    CPhotoOp* pPhotoOp = m_nPhotoOpId >= 0 ? CPhotoOp::FindById(m_nPhotoOpId) : nullptr;
    // Without a photo-op, the photo's own position serves as the target; row four of the matrix
    // holds the translation.
    const D3DXMATRIX* m = pPhotoOp ? pPhotoOp->GetWorldMatrix() : GetWorldMatrix();
    return D3DXVECTOR3(m->_41, m->_42, m->_43);
}

// Retires the older photos of the same aircraft and photo-op. m_bDeleted is not set here, so Fade
// leaves them in the list at alpha 0, and marking them cleared keeps NearestUnjudged from choosing
// them.
void CSnapshot::Supersede()
{
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
        if (p == this || p->m_nAircraftId != m_nAircraftId || p->m_nPhotoOpId != m_nPhotoOpId)
            continue;
        if (p == s_pCurrent) {
            ExitViewer(false);
            ClosePhotoDialog();
        }
        // A red flag on the older photo stays counted on its photo-op.
        p->m_bFadingOut = true;
        p->m_bFadingIn = false;
        p->m_nJudgement = kCleared;
    }
}

void CSnapshot::Judge(int nJudgement)
{
    CPhotoOp* pPhotoOp = CPhotoOp::FindById(m_nPhotoOpId);
    // The count changes only when the red flag is gained or lost: not judged to red raises it, red
    // to cleared lowers it, red to red leaves it alone.
    if (pPhotoOp && (m_nJudgement == kRedFlag) != (nJudgement == kRedFlag))
        pPhotoOp->ChangeRedFlagCount(nJudgement == kRedFlag);
    m_nJudgement = nJudgement;
    if (nJudgement == kCleared) {
        // The viewer does not move on yet; EndFlash does that when the flash has run out.
        m_bGreenFlash = true;
        m_fGreenPhase = 0;
    } else if (nJudgement == kRedFlag) {
        m_bRedFlash = true;
        m_fRedPhase = 0;
    }
    RefreshPhotoDialog(this);
}

// Marks the photos without freeing them, so the walk along the list stays valid. Each is destroyed
// later by its own Fade.
void CSnapshot::DeleteAll()
{
    if (!s_pFirst)
        return;
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
        if (p->m_nJudgement == kRedFlag)
            LowerRedFlag(p->m_nPhotoOpId);
        p->m_bDeleted = true;
        p->m_bFadingOut = true;
        p->m_bFadingIn = false;
    }
    ExitViewer(false);
    ClosePhotoDialog();
    s_pCurrent = nullptr;
}

void CSnapshot::DeleteCurrent()
{
    CSnapshot* p = s_pCurrent;
    if (!p)
        return;
    if (p->m_nJudgement == kRedFlag)
        LowerRedFlag(p->m_nPhotoOpId);
    p->m_bDeleted = true;
    p->m_bFadingOut = true;
    p->m_bFadingIn = false;
    // The previous photo is preferred, the next one serves at the start of the list. The links
    // still hold because the photo stays in the list until it has faded.
    CSnapshot* pNeighbour = p->m_pPrevSnapshot ? p->m_pPrevSnapshot : p->m_pNextSnapshot;
    if (pNeighbour) {
        RefreshPhotoDialog(pNeighbour);
        pNeighbour->Show();
    } else {
        ClosePhotoDialog();
        ExitViewer(true);
        s_pCurrent = nullptr;
    }
}

void CSnapshot::FrameMove()
{
    const float fElapsed = GetElapsedTime();
    TransferStep(fElapsed);
    // Swings between 0.5 and 1.0, once in about 2.5 s.
    s_fGlowPulse = std::sin(GetTime() / 0.4f) / 4 + 0.75f;
    Flash(fElapsed);
    // Fading may destroy the photo, so the viewer's input runs only if it
    // is still there.
    if (Fade(fElapsed) && this == s_pCurrent && s_hPhotoDialog)
        MouseWheelZoom();
}

// The sine runs from 0 to pi, so the main colour rises from 0.45 to 1.45 and falls back, while the
// others reach just 0.55. At 12 radians per second that takes about 0.26 s. Green goes first if
// both flashes are set.
void CSnapshot::Flash(float fElapsed)
{
    if (m_bGreenFlash) {
        const float s = std::sin(m_fGreenPhase);
        SetEmissive(&s_GreenFlashMaterial, 0.1f * s + 0.45f, s + 0.45f, 0.1f * s + 0.45f);
        m_fGreenPhase += kFlashSpeed * fElapsed;
    } else if (m_bRedFlash) {
        const float s = std::sin(m_fRedPhase);
        SetEmissive(&s_RedFlashMaterial, s + 0.45f, 0.1f * s + 0.45f, 0.1f * s + 0.45f);
        m_fRedPhase += kFlashSpeed * fElapsed;
    }
    if ((m_bRedFlash && m_fRedPhase >= kPi) || (m_bGreenFlash && m_fGreenPhase >= kPi))
        EndFlash();
}

void CSnapshot::EndFlash()
{
    // A cleared photo fades away after its flash, a red-flagged one stays visible.
    if (m_bGreenFlash) {
        m_bFadingOut = true;
        m_bFadingIn = false;
    }
    m_bRedFlash = m_bGreenFlash = false;
    // The viewer closed during the flash: nothing to move on from.
    if (!s_pCurrent)
        return;
    // The search starts from the photo in the viewer, which need not be the one that flashed.
    if (CSnapshot* pNext = NearestUnjudged(s_pCurrent)) {
        RefreshPhotoDialog(pNext);
        pNext->Show();
    } else {
        ExitViewer(true);
        ClosePhotoDialog();
    }
}

CSnapshot* CSnapshot::NearestUnjudged(CSnapshot* pFrom)
{
    return NearestWhere(pFrom, [](const CSnapshot* p) { return p->m_nJudgement == kNotJudged; });
}

// Distances are taken between targets. pFrom is not left out: if it passes the test itself, it is
// at distance 0.
CSnapshot* CSnapshot::NearestWhere(CSnapshot* pFrom, const std::function<bool(const CSnapshot*)>& wanted)
{
    const D3DXVECTOR3 from = pFrom->GetTarget();
    CSnapshot* pBest = nullptr;
    float best = 0;
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
        if (!wanted(p))
            continue;
        const D3DXVECTOR3 d = p->GetTarget() - from;
        const float distance = D3DXVec3Length(&d);
        // The first of equals stays.
        if (!pBest || distance < best) {
            pBest = p;
            best = distance;
        }
    }
    return pBest;
}

// Returns false once the photo has been destroyed, after which the caller must not touch a member.
// A full fade takes 255 / 500, about half a second.
bool CSnapshot::Fade(float fElapsed)
{
    if (m_bFadingOut) {
        // The clamp makes the alpha land on exactly 0, which the comparison below depends on; the
        // fade-in relies on its limit of 255 in the same way.
        m_fAlpha = std::max(m_fAlpha - kFadeSpeed * fElapsed, 0.0f);
        m_dwColor = ColorOf(m_fAlpha);
        if (m_fAlpha == 0) {
            m_bFadingOut = false;
            if (m_bDeleted) {
                delete this;
                // Runs after the delete, so the photo is already out of the list when the aircraft
                // are listed again. The function is static and needs no object.
                FillAircraftList();
                return false;
            }
        }
    } else if (m_bFadingIn) {
        m_fAlpha = std::min(m_fAlpha + kFadeSpeed * fElapsed, kOpaque);
        if (m_fAlpha == kOpaque)
            m_bFadingIn = false;
        m_dwColor = ColorOf(m_fAlpha);
    }
    return true;
}

// Being current is not enough: the dialog has to be open as well.
bool CSnapshot::IsInViewer() const { return s_hPhotoDialog && this == s_pCurrent; }
