#include "app/Sound.h"

#include <cstdio>

// Constant-initialised, so sounds made before main find an empty list.
CSound* CSound::s_pFirst = nullptr;
CSound* CSound::s_pLast = nullptr;

CSound::CSound(const char* pszFileName)
{
    std::snprintf(m_szPath, sizeof m_szPath, ".\\Sounds\\%s", pszFileName ? pszFileName : "");
    m_pPrev = s_pLast;
    (s_pLast ? s_pLast->m_pNext : s_pFirst) = this;
    s_pLast = this;
}

CSound::~CSound()
{
    (m_pPrev ? m_pPrev->m_pNext : s_pFirst) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pLast) = m_pPrev;
}

void CSound::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}

HRESULT CSound::InitDirectSound(HWND) { return E_FAIL; }

HRESULT CSound::Play(float, float, int)
{
    // Loading happens at the first play; without audio output there is
    // nothing to load into.
    m_bLoadAttempted = true;
    return E_FAIL;
}

HRESULT CSound::SetVolume(float) { return E_FAIL; }
HRESULT CSound::SetPan(float) { return E_FAIL; }
HRESULT CSound::SetFrequency(float) { return E_FAIL; }
