// A photo's life in the list: superseding, deleting, fading and the transfer
// of its image over the shared link.
#include "aircraft/Snapshot.h"

#include "mission/PhotoOp.h"

#include <algorithm>
#include <cmath>

CSnapshot* CSnapshot::s_pFirst = nullptr;
CSnapshot* CSnapshot::s_pLast = nullptr;
CSnapshot* CSnapshot::s_pCurrent = nullptr;
int CSnapshot::s_nCount = 0;
int CSnapshot::s_nSerialCounter = 0;
bool CSnapshot::s_bShowSnapshots = true;
float CSnapshot::s_fGlowPulse = 1.0f;

namespace {

// Full-size images per second of simulation time, shared by every transfer.
constexpr float kBandwidth = 0.02f;
// The 1/8 image is a 64th of a full-size one.
constexpr float kLowResShare = 64.0f;
// Alpha per second of a fade.
constexpr float kFadeSpeed = 500.0f;
constexpr float kOpaque = 255.0f;

D3DCOLOR ColorOf(float fAlpha) { return D3DCOLOR(int(fAlpha)) << 24; }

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

CSnapshot::~CSnapshot()
{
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
    if (!s_pFirst)
        ReleaseSharedTextures();
}

CSnapshot* CSnapshot::Create(float fFieldOfView, int nAircraftId, int nPhotoOpId)
{
    auto* pPhoto = new CSnapshot(fFieldOfView, nAircraftId, nPhotoOpId);
    if (!pPhoto->Capture()) {
        // Nothing of it stays but its used-up serial number.
        delete pPhoto;
        return nullptr;
    }
    pPhoto->Supersede();
    return pPhoto;
}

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
    const D3DXMATRIX* m = pPhotoOp ? pPhotoOp->GetWorldMatrix() : GetWorldMatrix();
    return D3DXVECTOR3(m->_41, m->_42, m->_43);
}

void CSnapshot::Supersede()
{
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
        if (p == this || p->m_nAircraftId != m_nAircraftId || p->m_nPhotoOpId != m_nPhotoOpId)
            continue;
        if (p == s_pCurrent)
            ExitViewer(false);
        // A red flag on the older photo stays counted on its photo-op.
        p->m_bFadingOut = true;
        p->m_bFadingIn = false;
        p->m_nJudgement = kCleared;
    }
}

void CSnapshot::Judge(int nJudgement)
{
    CPhotoOp* pPhotoOp = CPhotoOp::FindById(m_nPhotoOpId);
    if (pPhotoOp && (m_nJudgement == kRedFlag) != (nJudgement == kRedFlag))
        pPhotoOp->ChangeRedFlagCount(nJudgement == kRedFlag);
    m_nJudgement = nJudgement;
}

void CSnapshot::DeleteAll()
{
    if (!s_pFirst)
        return;
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
        if (p->m_nJudgement == kRedFlag)
            if (CPhotoOp* pPhotoOp = CPhotoOp::FindById(p->m_nPhotoOpId))
                pPhotoOp->ChangeRedFlagCount(false);
        p->m_bDeleted = true;
        p->m_bFadingOut = true;
        p->m_bFadingIn = false;
    }
    ExitViewer(false);
    s_pCurrent = nullptr;
}

void CSnapshot::DeleteCurrent()
{
    CSnapshot* p = s_pCurrent;
    if (!p)
        return;
    if (p->m_nJudgement == kRedFlag)
        if (CPhotoOp* pPhotoOp = CPhotoOp::FindById(p->m_nPhotoOpId))
            pPhotoOp->ChangeRedFlagCount(false);
    p->m_bDeleted = true;
    p->m_bFadingOut = true;
    p->m_bFadingIn = false;
    CSnapshot* pNeighbour = p->m_pPrevSnapshot ? p->m_pPrevSnapshot : p->m_pNextSnapshot;
    if (pNeighbour) {
        s_pCurrent = pNeighbour;
    } else {
        ExitViewer(true);
        s_pCurrent = nullptr;
    }
}

void CSnapshot::ExitViewer(bool)
{
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
        const bool bOut = p->m_nJudgement == kCleared || p->m_bDeleted;
        p->m_bFadingOut = bOut;
        p->m_bFadingIn = !bOut;
    }
}

int CSnapshot::CountTransfers()
{
    int n = 0;
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot)
        if (p->m_fImageProgress != 1.0f)
            ++n;
    return n;
}

void CSnapshot::FrameMove()
{
    const float fElapsed = GetElapsedTime();
    TransferStep(fElapsed);
    s_fGlowPulse = std::sin(GetTime() / 0.4f) / 4 + 0.75f;
    // Fading may destroy the photo, so it comes last.
    Fade(fElapsed);
}

void CSnapshot::TransferStep(float fElapsed)
{
    const int n = CountTransfers();
    if (n == 0 || m_fImageProgress == 1.0f)
        return;
    const float fShare = kBandwidth * fElapsed / float(n);
    m_fImageReceived += kLowResShare * fShare;
    m_fImageProgress = m_fImageReceived >= 1.0f ? 1.0f : m_fImageReceived;
}

void CSnapshot::Fade(float fElapsed)
{
    if (m_bFadingOut) {
        m_fAlpha = std::max(m_fAlpha - kFadeSpeed * fElapsed, 0.0f);
        m_dwColor = ColorOf(m_fAlpha);
        if (m_fAlpha == 0) {
            m_bFadingOut = false;
            if (m_bDeleted)
                delete this;
        }
    } else if (m_bFadingIn) {
        m_fAlpha = std::min(m_fAlpha + kFadeSpeed * fElapsed, kOpaque);
        if (m_fAlpha == kOpaque)
            m_bFadingIn = false;
        m_dwColor = ColorOf(m_fAlpha);
    }
}

bool CSnapshot::IsInViewer() const
{
    // The viewer shows the current photo while its dialog is open; the
    // dialog comes with the viewer's work.
    return false;
}
