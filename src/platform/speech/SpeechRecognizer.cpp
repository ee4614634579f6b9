/*
 * Turns a grammar file into a started CommandRecognizer, and passes property calls on to the
 * process-wide table. The grammar is read before the recognizer is made, so a bad file fails
 * before anything starts.
 */
#include "platform/speech/SpeechRecognizer.h"

#include "platform/speech/CommandRecognizer.h"
#include "platform/speech/GrammarReader.h"
#include "platform/speech/RecognizerProperties.h"

namespace platform::speech {

std::unique_ptr<SpeechRecognizer> SpeechRecognizer::Open(const std::string& grammarPath, HWND hWnd,
                                                         UINT notifyMessage, std::string* pError)
{
    Grammar grammar;
    std::string error;
    if (!GrammarReader::ReadFile(grammarPath, &grammar, &error)) {
        *pError = "grammar " + grammarPath + ": " + error;
        return nullptr;
    }
    // The grammar is moved in, so the local one is not to be used after this.
    auto pRecognizer = std::make_unique<CommandRecognizer>(std::move(grammar), hWnd, notifyMessage);
    if (!pRecognizer->Start(pError))
        return nullptr;
    return pRecognizer;
}

bool SpeechRecognizer::GetProperty(const std::string& name, long* pValue)
{
    return RecognizerProperties::Get(name, pValue);
}

bool SpeechRecognizer::SetProperty(const std::string& name, long value)
{
    return RecognizerProperties::Set(name, value);
}

} // namespace platform::speech
