/*
 * Turns scored apples into a row of timed entries and draws that row, two fading full-screen
 * pictures and a banner over the view. The apple methods append to parallel static arrays;
 * FrameMove ages the entries, watches for the starting click and refills the vertex buffers from
 * the elapsed times. The rebuild methods also move the game on: they drop eaten entries and end
 * the fades, so they have to run each frame. The static state outlasts the device objects, which
 * can be released and built again in the middle of a round.
 */
#include "wheelchair/WheelchairHUD.h"

#include "app/audio/Sound.h"
#include "app/input/UserControls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowMessages.h"
#include "view/CountdownTimer.h"
#include "view/ScreenQuad.h"
#include "view/TextureStageDefaults.h"
#include "wheelchair/WheelchairTexture.h"

#include <cmath>

namespace {

constexpr const char* kHudCaption = "WheelchairHUD::RestoreDeviceObjects()";
// The banner buffer's boxes alone carry the class's full name.
constexpr const char* kBannerCaption = "CWheelchairHUD::RestoreDeviceObjects()";
constexpr const char* kHudRebuildCaption = "WheelchairHUD::RebuildVertexBuffer()";
constexpr const char* kCountdownRestoreCaption = "CCountdownTimer::RestoreDeviceObjects()";
constexpr const char* kCountdownRebuildCaption = "CCountdownTimer::RebuildVertexBuffer()";
constexpr const char* kCreateFailed = "Failed to create vertex buffer";
constexpr const char* kLockFailed = "Failed to lock vertex buffer";
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
// A rotting entry moves on a stage each second; an eaten one fades in one.
constexpr float kStageSeconds = 1.0f;
constexpr float kFadeSeconds = 1.0f;
// How many earlier entries one rotten apple may eat.
constexpr int kEatenByOne = 2;
// The icon atlas: each state's picture fills a quadrant (u, v of its corner).
constexpr float kQuadrant[4][2] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}};

SCREENVERTEX Vertex(float x, float y, D3DCOLOR color, float u, float v)
{
    return SCREENVERTEX{x, y, 1.0f, 1.0f, color, u, v};
}

// White, opaque before the fade and gone a second after it started.
D3DCOLOR FadeColor(bool bFading, float fSince, int* pAlpha)
{
    // A time before the start counts as 0 and one past the end as 1. After 0.25 seconds alpha is
    // 255 - 63 = 192; it reaches 0 only at a full second, which the callers take as the end of the
    // fade.
    const float f = std::fmin(std::fmax(fSince, 0.0f), 1.0f);
    *pAlpha = bFading ? 255 - int(255 * f) : 255;
    return D3DCOLOR(DWORD(*pAlpha) << 24 | 0xFFFFFF);
}

bool WriteScreenQuad(IDirect3DVertexBuffer9* pBuffer, D3DCOLOR color, const char* pszCaption)
{
    const D3DSURFACE_DESC* pDesc = CGameObject::GetBackBufferDesc();
    if (!pBuffer || !pDesc)
        return false;
    SCREENVERTEX quad[4];
    MakeFanQuad(quad, 0, 0, float(pDesc->Width), float(pDesc->Height), color);
    if (WriteQuadBuffer(pBuffer, quad))
        return true;
    MessageBox(CGameObject::GetMainWindow(), kLockFailed, pszCaption, MB_OK);
    return false;
}

} // namespace

// The first s_nEntryCount elements of both arrays are the row, oldest at index 0 and leftmost on
// screen; what lies beyond has no meaning.
int CWheelchairHUD::s_nEntryCount = 0;
int CWheelchairHUD::s_anEntryState[kMaxEntries] = {};
// When the entry took on its present state, not when it was added.
float CWheelchairHUD::s_afEntryTime[kMaxEntries] = {};
int CWheelchairHUD::s_nEliminationCounter = 0;
// With s_bStarted this gives three phases: 1 and 0 wait for the click, 1 and 1 fade the screen
// out, 0 and 0 are play.
int CWheelchairHUD::s_bStartScreen = 1;
int CWheelchairHUD::s_bStarted = 0;
float CWheelchairHUD::s_fStartClickTime = 0;
int CWheelchairHUD::s_bGameOverFade = 0;
float CWheelchairHUD::s_fGameOverFadeStart = 0;
int CWheelchairHUD::s_bBanner = 0;
CSound* CWheelchairHUD::s_pChewingSound = nullptr;
CSound* CWheelchairHUD::s_pEliminationSound = nullptr;
CSound* CWheelchairHUD::s_pWinSound = nullptr;
IDirect3DTexture9* CWheelchairHUD::s_pIconTexture = nullptr;
IDirect3DTexture9* CWheelchairHUD::s_pStartTexture = nullptr;
IDirect3DTexture9* CWheelchairHUD::s_pGameOverTexture = nullptr;
IDirect3DTexture9* CWheelchairHUD::s_pBannerTexture = nullptr;
IDirect3DVertexBuffer9* CWheelchairHUD::s_pRowVB = nullptr;
IDirect3DVertexBuffer9* CWheelchairHUD::s_pStartVB = nullptr;
IDirect3DVertexBuffer9* CWheelchairHUD::s_pGameOverVB = nullptr;
IDirect3DVertexBuffer9* CWheelchairHUD::s_pBannerVB = nullptr;

CWheelchairHUD::CWheelchairHUD() : CGameObject(kWhite)
{
    // A new HUD starts a new run, with its start screen.
    s_nEntryCount = 0;
    s_nEliminationCounter = 0;
    s_bStartScreen = 1;
    s_bStarted = 0;
    s_bGameOverFade = 0;
    s_bBanner = 0;
    // The three sounds are made together, so the first one stands for all of them. They outlast a
    // HUD, and a pointer that is no longer listed is replaced.
    if (!s_pChewingSound || !CSound::IsListed(s_pChewingSound)) {
        s_pChewingSound = new CSound("ZANT\\Chewing.wav");
        s_pEliminationSound = new CSound("ZANT\\Elimination.wav");
        s_pWinSound = new CSound("ZANT\\WinGame.wav");
    }
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
}

CWheelchairHUD::~CWheelchairHUD()
{
    DeleteDeviceObjects();
}

void CWheelchairHUD::PlaySound(CSound* pSound)
{
    if (pSound && CSound::IsListed(pSound))
        pSound->Play(1.0f, 0.0f, 0);
}

void CWheelchairHUD::AddGoodApple()
{
    // Rotting and fading entries count too. At 14 the apple is not added but can win, so only a
    // rotten one ever takes index 14.
    if (s_nEntryCount < kWinningEntries) {
        s_anEntryState[s_nEntryCount] = kGood;
        s_afEntryTime[s_nEntryCount] = GetTime();
        ++s_nEntryCount;
        RebuildVertexBuffer();
        return;
    }
    // Only a round still being played can be won: a lost one stays lost.
    if (CCountdownTimer::GetState() != CCountdownTimer::kPlaying)
        return;
    PlaySound(s_pWinSound);
    CCountdownTimer::SetState(CCountdownTimer::kWon);
}

void CWheelchairHUD::AddRottenApple()
{
    if (s_nEntryCount >= kMaxEntries)
        return;
    s_anEntryState[s_nEntryCount] = kRotting;
    s_afEntryTime[s_nEntryCount] = GetTime();
    ++s_nEntryCount;
    // Set, not added to: a second rotten apple while 1 is left gives 2 again, not 3.
    s_nEliminationCounter = kEatenByOne;
    RebuildVertexBuffer();
    PlaySound(s_pChewingSound);
}

void CWheelchairHUD::StartCountdownFade()
{
    s_bGameOverFade = 1;
    s_fGameOverFadeStart = GetTime();
    s_bBanner = 1;
}

bool CWheelchairHUD::IsWaitingForClick()
{
    if (GetGameMode() != 4)
        return false;
    // The start screen stops counting at the click, although it is still seen for the second of
    // its fade.
    return (s_bStartScreen && !s_bStarted) || CCountdownTimer::GetState() == CCountdownTimer::kOver;
}

void CWheelchairHUD::FrameMove()
{
    const float now = GetTime();
    AdvanceRot(now);
    // The s_bStarted test keeps a held button from restarting the fade and the countdown.
    if (s_bStartScreen && !s_bStarted && (CUserControls::GetFrameMouseKeyFlags() & MK_LBUTTON)) {
        s_fStartClickTime = now;
        s_bStarted = 1;
        CCountdownTimer::StartRunning();
    }
    RebuildVertexBuffer();
    if (s_bStartScreen && s_bStarted)
        RebuildFlashVertexBuffer();
    if (s_bGameOverFade)
        RebuildCountdownFadeVertexBuffer();
}

// A rotten apple added at index 2 reaches kRotten after about 1 second and kEaten after 2, which
// sets index 1 rotting; that is eaten at about 4 seconds and sets index 0 rotting, eaten at about
// 6. The counter has gone from 2 to 0 and the chain ends.
void CWheelchairHUD::AdvanceRot(float fNow)
{
    for (int i = 0; i < s_nEntryCount; ++i) {
        int& state = s_anEntryState[i];
        if ((state != kRotting && state != kRotten) || fNow - s_afEntryTime[i] <= kStageSeconds)
            continue;
        ++state;
        s_afEntryTime[i] = fNow;
        // The entry before has already been passed in this loop, so its new stage is first looked
        // at in the next frame. The leftmost entry has none before it and leaves the counter as it
        // is.
        if (state == kEaten && i > 0 && s_nEliminationCounter != 0) {
            --s_nEliminationCounter;
            s_anEntryState[i - 1] = kRotting;
            s_afEntryTime[i - 1] = fNow;
            PlaySound(s_pChewingSound);
        }
    }
}

void CWheelchairHUD::RemoveEntry(int i)
{
    for (int j = i; j + 1 < s_nEntryCount; ++j) {
        s_anEntryState[j] = s_anEntryState[j + 1];
        s_afEntryTime[j] = s_afEntryTime[j + 1];
    }
    --s_nEntryCount;
    PlaySound(s_pEliminationSound);
}

void CWheelchairHUD::RebuildVertexBuffer()
{
    const float now = GetTime();
    // An eaten entry that has faded out leaves the row first, so that the
    // row is drawn without a gap.
    float alpha[kMaxEntries];
    // After a removal the next entry slides into index i, so i stays and alpha[i] is filled again;
    // the alphas thus match the final row. This runs before the buffer check, so eaten entries
    // leave even without a device.
    for (int i = 0; i < s_nEntryCount;) {
        alpha[i] = s_anEntryState[i] == kEaten ? std::fmax(0.0f, 1.0f - (now - s_afEntryTime[i]) / kFadeSeconds) : 1.0f;
        if (alpha[i] == 0)
            RemoveEntry(i);
        else
            ++i;
    }
    const D3DSURFACE_DESC* pDesc = GetBackBufferDesc();
    if (!s_pRowVB || !pDesc)
        return;
    SCREENVERTEX* v = nullptr;
    if (FAILED(s_pRowVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        MessageBox(GetMainWindow(), kLockFailed, kHudRebuildCaption, MB_OK);
        return;
    }
    const float W = float(pDesc->Width), H = float(pDesc->Height);
    // An icon is two slots wide, so neighbours overlap by half. At a width of 1200, w is 160 and
    // the step 80: entry 1 spans 80 to 240. The height is w too, which keeps icons square.
    const float w = W * 2 / float(kMaxEntries);
    for (int i = 0; i < s_nEntryCount; ++i) {
        const D3DCOLOR color = D3DCOLOR(DWORD(int(alpha[i] * 255) % 256) << 24 | 0xFFFFFF);
        const float left = float(i) * w / 2, right = left + w, top = H - w, bottom = H;
        // The state is the index here, so a new state needs its own quadrant.
        const float u0 = kQuadrant[s_anEntryState[i]][0], v0 = kQuadrant[s_anEntryState[i]][1];
        const float u1 = u0 + 0.5f, v1 = v0 + 0.5f;
        SCREENVERTEX* q = v + 6 * i;
        q[0] = Vertex(left, top, color, u0, v0), q[1] = Vertex(right, top, color, u1, v0);
        q[2] = Vertex(right, bottom, color, u1, v1), q[3] = Vertex(left, top, color, u0, v0);
        q[4] = Vertex(right, bottom, color, u1, v1), q[5] = Vertex(left, bottom, color, u0, v1);
    }
    s_pRowVB->Unlock();
}

void CWheelchairHUD::RebuildFlashVertexBuffer()
{
    int alpha = 0;
    const D3DCOLOR color = FadeColor(s_bStarted != 0, GetTime() - s_fStartClickTime, &alpha);
    WriteScreenQuad(s_pStartVB, color, kHudRebuildCaption);
    if (alpha == 0) {
        s_bStarted = 0;
        s_bStartScreen = 0;
    }
}

void CWheelchairHUD::RebuildCountdownFadeVertexBuffer()
{
    int alpha = 0;
    const D3DCOLOR color = FadeColor(s_bGameOverFade != 0, GetTime() - s_fGameOverFadeStart, &alpha);
    WriteScreenQuad(s_pGameOverVB, color, kCountdownRebuildCaption);
    // The buffer keeps the transparent quad after the fade. A further call with the flag clear
    // writes it opaque again, which a later game-over screen needs to be seen.
    if (alpha == 0)
        s_bGameOverFade = 0;
}

void CWheelchairHUD::Render(IDirect3DDevice9*)
{
    QueueTransparent(0.0f);
}

void CWheelchairHUD::RenderTransparent(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    // Without depth testing the order of the calls below decides what covers what: the row lies
    // lowest and the banner on top.
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetFVF(SCREENVERTEX::FVF);
    pDevice->SetVertexShader(nullptr);
    // The eaten apples, the start screen and the game-over screen fade
    // through their vertices' alpha; the sky and the terrain leave the
    // stage taking alpha from the texture alone.
    ModulateTextureByVertexColour(pDevice);
    if (s_nEntryCount > 0 && s_pRowVB) {
        pDevice->SetTexture(0, s_pIconTexture);
        pDevice->SetStreamSource(0, s_pRowVB, 0, sizeof(SCREENVERTEX));
        pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(2 * s_nEntryCount));
    }
    if (s_bStartScreen)
        DrawFanQuad(pDevice, s_pStartTexture, s_pStartVB);
    if (CCountdownTimer::GetState() == CCountdownTimer::kOver || s_bGameOverFade)
        DrawFanQuad(pDevice, s_pGameOverTexture, s_pGameOverVB);
    if (s_bBanner)
        DrawFanQuad(pDevice, s_pBannerTexture, s_pBannerVB);
    RestoreOverlayState(pDevice);
}

HRESULT CWheelchairHUD::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    const D3DSURFACE_DESC* pDesc = GetBackBufferDesc();
    // The row buffer stands for the whole set: when it exists, nothing is made again. Having no
    // device or back buffer yet is no failure.
    if (s_pRowVB || !pDevice || !pDesc)
        return S_OK;
    const float W = float(pDesc->Width), H = float(pDesc->Height);
    LoadWheelchairTexture(pDevice, 3051, 0, &s_pIconTexture);
    LoadWheelchairTexture(pDevice, 3056, 0, &s_pStartTexture);
    LoadWheelchairTexture(pDevice, 3053, 0, &s_pGameOverTexture);
    SCREENVERTEX quad[4];
    MakeFanQuad(quad, 0, 0, W, H, kWhite);
    HRESULT hr = CreateQuadBuffer(pDevice, 0, quad, &s_pGameOverVB, kCreateFailed, kLockFailed,
                                  kCountdownRestoreCaption);
    if (FAILED(hr))
        return hr;
    LoadWheelchairTexture(pDevice, 3059, 0, &s_pBannerTexture);
    // The banner is placed in fractions of a 576 by 580 view. On a 1152 by 1160 back buffer its
    // corners are (136, 1024) and (1026, 1128).
    MakeFanQuad(quad, W * 68 / 576, H * 512 / 580, W * 513 / 576, H * 564 / 580, kWhite);
    if (FAILED(hr = CreateQuadBuffer(pDevice, 0, quad, &s_pBannerVB, kCreateFailed, kLockFailed, kBannerCaption)))
        return hr;
    // Sized for all 15 entries, 90 vertices, so the row can grow without a new buffer. The default
    // pool has to be released before a device reset, which InvalidateDeviceObjects sees to.
    hr = pDevice->CreateVertexBuffer(kRowVertices * sizeof(SCREENVERTEX), 0, SCREENVERTEX::FVF, D3DPOOL_DEFAULT,
                                     &s_pRowVB, nullptr);
    if (FAILED(hr)) {
        MessageBox(GetMainWindow(), kCreateFailed, kHudCaption, MB_OK);
        return hr;
    }
    MakeFanQuad(quad, 0, 0, W, H, kWhite);
    if (FAILED(hr = CreateQuadBuffer(pDevice, 0, quad, &s_pStartVB, kCreateFailed, kLockFailed, kHudCaption)))
        return hr;
    // A new buffer holds nothing usable, so the surviving state is written at once; a round and a
    // running fade go on after the device is restored.
    RebuildVertexBuffer();
    RebuildFlashVertexBuffer();
    RebuildCountdownFadeVertexBuffer();
    return S_OK;
}

void CWheelchairHUD::DeleteDeviceObjects()
{
    // Round state is left alone. s_pRowVB has to be null afterwards, or RestoreDeviceObjects would
    // build nothing.
    ReleaseAll(&s_pRowVB, &s_pStartVB, &s_pGameOverVB, &s_pBannerVB, &s_pIconTexture, &s_pStartTexture,
               &s_pGameOverTexture, &s_pBannerTexture);
}
