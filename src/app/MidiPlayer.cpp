/*
 * Tracks the state of the music players in a linked list that the constructor and destructor
 * maintain; reverb and volume are shared by all of them.
 */
#include "app/MidiPlayer.h"

#include "app/Log.h"
#include "scene/ClassList.h"

#include <algorithm>

CMidiPlayer* CMidiPlayer::s_pFirst = nullptr;
int CMidiPlayer::s_nCount = 0;
int CMidiPlayer::s_bReverb = 0;
bool CMidiPlayer::s_bHasVolume = false;
long CMidiPlayer::s_nMasterVolume = 0;

CMidiPlayer::CMidiPlayer(const char* pszPath) : m_strPath(pszPath ? pszPath : "")
{
    AppendToClassList(&s_pFirst, this, &CMidiPlayer::m_pNext);
    ++s_nCount;
    LogPrint(("Opening MIDI file " + m_strPath).c_str());
    // Opening a file stops all other music.
    for (CMidiPlayer* p = s_pFirst; p; p = p->m_pNext)
        p->m_bPlaying = 0;
}

CMidiPlayer::~CMidiPlayer()
{
    RemoveFromClassList(&s_pFirst, this, &CMidiPlayer::m_pNext);
    --s_nCount;
}

// Each destructor unlinks its player, which moves s_pFirst on and ends the loop. Every listed
// player must therefore come from new.
void CMidiPlayer::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}

// Does not stop the other players; only opening a file does that.
HRESULT CMidiPlayer::Play(int bRepeat)
{
    m_bRepeat = bRepeat ? 1 : 0;
    m_bPlaying = 1;
    return S_OK;
}

HRESULT CMidiPlayer::Stop()
{
    m_bPlaying = 0;
    return S_OK;
}

HRESULT CMidiPlayer::SetReverb(int bOn)
{
    s_bReverb = bOn ? 1 : 0;
    return S_OK;
}

HRESULT CMidiPlayer::SetVolume(float fLevel)
{
    // Hundredths of a decibel, truncated toward zero.
    s_nMasterVolume = long((fLevel / 4 + 0.75f) * 22000 - 20000);
    s_bHasVolume = true;
    return S_OK;
}

float CMidiPlayer::GetVolume()
{
    if (!s_bHasVolume)
        return -1;
    // Undoes SetVolume: level 0.5 is stored as -750 and gives 19250 / 22000 * 4 - 3 = 0.5. Levels
    // below 0 read back as 0.
    return std::clamp((float(s_nMasterVolume) + 20000) / 22000 * 4 - 3, 0.0f, 1.0f);
}
