/*
 * Keeps the choice of input and the list of scripted recognizers in one InputChoice behind one
 * mutex. The Use functions replace kind and path together, and the getters return copies.
 * ScriptedRecognizers edits the list that SayScripted walks, passing the caller's utterance
 * straight to each recognizer's Hear.
 */
#include "platform/speech/SpeechInput.h"

#include "platform/speech/CommandRecognizer.h"
#include "platform/speech/ScriptedRecognizers.h"

#include <algorithm>
#include <mutex>

namespace platform::speech {

namespace {

struct InputChoice {
    std::mutex mutex;
    SpeechInputKind kind = SpeechInputKind::Microphone;
    std::string waveFile;
    // Not owned: a pointer stays listed until Remove takes it out.
    std::vector<CommandRecognizer*> scripted;
};

InputChoice& GetChoice()
{
    static InputChoice choice;
    return choice;
}

void Choose(SpeechInputKind kind, const std::string& waveFile)
{
    InputChoice& choice = GetChoice();
    std::lock_guard<std::mutex> lock(choice.mutex);
    choice.kind = kind;
    choice.waveFile = waveFile;
}

} // namespace

void UseMicrophone()
{
    // The empty path drops any file chosen earlier.
    Choose(SpeechInputKind::Microphone, std::string());
}

void UseWaveFile(const std::string& nativePath)
{
    Choose(SpeechInputKind::WaveFile, nativePath);
}

void UseScripted()
{
    Choose(SpeechInputKind::Scripted, std::string());
}

SpeechInputKind GetSpeechInputKind()
{
    InputChoice& choice = GetChoice();
    std::lock_guard<std::mutex> lock(choice.mutex);
    return choice.kind;
}

std::string GetSpeechWaveFile()
{
    InputChoice& choice = GetChoice();
    std::lock_guard<std::mutex> lock(choice.mutex);
    return choice.waveFile;
}

bool SayScripted(const ScriptedUtterance& utterance)
{
    // Copied so that the mutex is free during Hear: it is not recursive, and a call back into Add,
    // Remove or a getter would deadlock.
    std::vector<CommandRecognizer*> recognizers;
    {
        InputChoice& choice = GetChoice();
        std::lock_guard<std::mutex> lock(choice.mutex);
        recognizers = choice.scripted;
    }
    bool heard = false;
    // Hear stands left of the ||, so a recognizer is still called after an earlier one has
    // returned true.
    for (CommandRecognizer* pRecognizer : recognizers)
        heard = pRecognizer->Hear(utterance) || heard;
    return heard;
}

void ScriptedRecognizers::Add(CommandRecognizer* pRecognizer)
{
    InputChoice& choice = GetChoice();
    std::lock_guard<std::mutex> lock(choice.mutex);
    choice.scripted.push_back(pRecognizer);
}

void ScriptedRecognizers::Remove(CommandRecognizer* pRecognizer)
{
    InputChoice& choice = GetChoice();
    std::lock_guard<std::mutex> lock(choice.mutex);
    choice.scripted.erase(std::remove(choice.scripted.begin(), choice.scripted.end(), pRecognizer),
                          choice.scripted.end());
}

} // namespace platform::speech
