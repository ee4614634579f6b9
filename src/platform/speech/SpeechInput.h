// Where recognizers opened from now on take their sound from: the default
// microphone, a WAV file standing in for it, or no sound at all with the
// words given by the caller (the scripted input). Process-wide, so that
// tests choose the input of a recognizer that the code under test opens.
#pragma once

#include <string>
#include <vector>

namespace platform::speech {

enum class SpeechInputKind { Microphone, WaveFile, Scripted };

void UseMicrophone();
// The file plays from its start each time listening starts; its end ends
// the utterance as if the talker stopped. Any rate and channel count.
void UseWaveFile(const std::string& nativePath);
void UseScripted();
SpeechInputKind GetSpeechInputKind();
std::string GetSpeechWaveFile();

// One utterance for the scripted input: the words the decoder would have
// found (empty for none), their confidence, and the levels of
// the 50-ms blocks it lasted.
struct ScriptedUtterance {
    std::string words;
    float confidence = 1.0f;
    std::vector<int> levels;
};

// Hands the utterance to every open scripted recognizer that is listening,
// which turns it into events at once, on the calling thread. False when no
// scripted recognizer was listening.
bool SayScripted(const ScriptedUtterance& utterance);

} // namespace platform::speech
