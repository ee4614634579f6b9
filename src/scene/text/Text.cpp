// Text labels: the cache of requests, their lifetime and their drawing.
#include "scene/text/Text.h"

#include "view/Camera.h"

#include <new>

CText* CText::s_pFirst = nullptr;
CText* CText::s_pLast = nullptr;
int CText::s_nCount = 0;

CText* CText::Print(float x, float y, DWORD color, const char* text)
{
    return Request(x, y, color, text, false);
}

CText* CText::PrintOutlined(float x, float y, DWORD color, const char* text)
{
    return Request(x, y, color, text, true);
}

CText* CText::Request(float x, float y, DWORD color, const char* text, bool bOutlined)
{
    // An empty request is a label of one blank, which never matches the
    // request again: each one makes a new label.
    const bool bEmpty = !text || !*text;
    for (CText* label = s_pFirst; label && !bEmpty; label = label->m_pNextLabel) {
        if (label->Matches(x, y, color, text, bOutlined)) {
            label->m_nFrameStamp = GetFrameCount();
            return label;
        }
    }
    return new (std::nothrow) CText(x, y, color, bEmpty ? " " : text, bOutlined);
}

void CText::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}

CText::CText(float x, float y, DWORD color, const char* text, bool bOutlined)
    : CGameObject(0xFFFFFFFF), m_fX(x), m_fY(y), m_dwColor(color), m_bOutlined(bOutlined), m_strText(text),
      m_nFrameStamp(GetFrameCount())
{
    m_pPrevLabel = s_pLast;
    (s_pLast ? s_pLast->m_pNextLabel : s_pFirst) = this;
    s_pLast = this;
    ++s_nCount;
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CText::~CText()
{
    if (m_pVB)
        m_pVB->Release();
    (m_pPrevLabel ? m_pPrevLabel->m_pNextLabel : s_pFirst) = m_pNextLabel;
    (m_pNextLabel ? m_pNextLabel->m_pPrevLabel : s_pLast) = m_pPrevLabel;
    --s_nCount;
}

bool CText::Matches(float x, float y, DWORD color, const char* text, bool bOutlined) const
{
    // Positions compare exactly: a label somewhere else is another label.
    return m_fX == x && m_fY == y && m_dwColor == color && m_bOutlined == bOutlined && m_strText == text;
}

bool CText::IsDue() const
{
    return m_nFrameStamp >= GetFrameCount() && m_nVertexCount >= 2 && m_pVB;
}

void CText::FrameMove()
{
    // The label survives the first frame nobody asks for it, and goes in
    // the update of the next.
    if (m_nFrameStamp + 1 < GetFrameCount())
        delete this;
}

void CText::Render(IDirect3DDevice9*)
{
    // Just nearer than anything at a distance of 0 or more, so that labels
    // come last, over the scene.
    if (IsDue())
        QueueTransparent(-0.1f);
}

void CText::RenderTransparent(IDirect3DDevice9* pDevice)
{
    // Labels belong to the main view, never to a camera window.
    CCamera* pCamera = CCamera::GetCurrentCamera();
    if (pCamera && pCamera->GetKind() != CCamera::kKindMain)
        return;
    Draw(pDevice);
}

void CText::RenderAll()
{
    IDirect3DDevice9* pDevice = GetDevice();
    if (!pDevice)
        return;
    for (CText* label = s_pFirst; label; label = label->m_pNextLabel) {
        if (label->IsDue())
            label->Draw(pDevice);
    }
}

void CText::Draw(IDirect3DDevice9* pDevice)
{
    // The alpha-test reference and the stage-0 operations (texture x
    // diffuse) are the device-wide settings: a texel shows the label's
    // colour with the glyph's alpha.
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetTexture(0, s_pTexture);
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(Vertex));
    pDevice->SetFVF(kFVF);
    pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, m_nVertexCount - 2);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_FOGENABLE, IsDistanceFogOn());
    pDevice->SetVertexShader(nullptr);
}
