#include "scene/Text.h"

#include "scene/GameObject.h"

CText* CText::s_pFirst = nullptr;
CText* CText::s_pLast = nullptr;
int CText::s_nCount = 0;

CText* CText::Print(float x, float y, DWORD color, const char* text)
{
    // An empty request is a label of one blank, which never matches the
    // request again: each one makes a new label.
    bool empty = !text || !*text;
    for (CText* label = s_pFirst; label && !empty; label = label->m_pNext) {
        if (label->Matches(x, y, color, text)) {
            label->m_nFrameStamp = CGameObject::GetFrameCount();
            return label;
        }
    }
    return new CText(x, y, color, empty ? " " : text);
}

void CText::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}

CText::CText(float x, float y, DWORD color, const char* text)
    : m_fX(x), m_fY(y), m_dwColor(color), m_strText(text), m_nFrameStamp(CGameObject::GetFrameCount())
{
    m_pPrev = s_pLast;
    (s_pLast ? s_pLast->m_pNext : s_pFirst) = this;
    s_pLast = this;
    ++s_nCount;
}

CText::~CText()
{
    (m_pPrev ? m_pPrev->m_pNext : s_pFirst) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pLast) = m_pPrev;
    --s_nCount;
}

bool CText::Matches(float x, float y, DWORD color, const char* text) const
{
    // Positions compare exactly: a label somewhere else is another label.
    return m_fX == x && m_fY == y && m_dwColor == color && m_strText == text;
}
