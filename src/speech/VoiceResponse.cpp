/*
 * Plays voice files by name from one shared list of sounds. Play looks the name up, creates the
 * sound on first use and starts it; StopAll and IsAnyPlaying walk the same list. The entries hold
 * plain pointers that may outlive their sounds, so a stored pointer is checked with IsUsable
 * before it is used.
 */
#include "speech/VoiceResponse.h"

#include "app/audio/Sound.h"
#include "scene/objects/GameObject.h"

namespace {

// A sound made before the sound set-up or after it was torn down is no
// longer in the sound list: only listed sounds are touched.
bool IsUsable(const CSound* pSound) { return CSound::IsListed(pSound); }

} // namespace

std::vector<CVoiceResponse::Loaded>& CVoiceResponse::List()
{
    static std::vector<Loaded> list;
    return list;
}

const char* CVoiceResponse::GetFolder(int nGameMode)
{
    switch (nGameMode) {
    case 2: return "VoiceResponse\\OMR\\";
    case 3: return "VoiceResponse\\LUZ\\";
    default: return "VoiceResponse\\";
    }
}

void CVoiceResponse::Play(const char* pszFileName)
{
    for (Loaded& loaded : List())
        if (loaded.fileName == pszFileName) {
            // The sound is gone but its entry remains, so it is made again from the path stored at
            // the first load.
            if (!IsUsable(loaded.pSound))
                loaded.pSound = new CSound(loaded.path.c_str());
            loaded.pSound->Play(1.0f, 0.0f, 0);
            return;
        }
    const std::string path = std::string(GetFolder(CGameObject::GetGameMode())) + pszFileName;
    CSound* pSound = new CSound(path.c_str());
    List().push_back({pszFileName, path, pSound});
    pSound->Play(1.0f, 0.0f, 0);
}

void CVoiceResponse::StopAll()
{
    for (const Loaded& loaded : List())
        if (IsUsable(loaded.pSound))
            loaded.pSound->Stop();
}

bool CVoiceResponse::IsAnyPlaying()
{
    for (const Loaded& loaded : List())
        if (IsUsable(loaded.pSound) && loaded.pSound->IsPlaying())
            return true;
    return false;
}
