// The recorded voice answers of the spoken dialogue: each WAV file is
// loaded once, on its first use, from the voice folder of the game mode
// inside the sound folder, and kept for the whole run. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CSound;

class CVoiceResponse {
public:
    // Plays the response once at full volume, loading it first when new. A
    // missing file is reported by the sound and plays as silence.
    static void Play(const char* pszFileName);
    static void StopAll();
    static bool IsAnyPlaying();
    // Lets go of every response, for a run whose sounds were deleted: the
    // next play loads the file again.
    static void ForgetAll() { List().clear(); }
    // The folder, inside the sound folder, of the game mode's responses.
    static const char* GetFolder(int nGameMode);

private:
    struct Loaded {
        std::string fileName;
        std::string path;
        CSound* pSound;
    };
    static std::vector<Loaded>& List();
};
