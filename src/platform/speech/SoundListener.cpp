#include "platform/speech/SoundListener.h"

namespace platform::speech {

std::unique_ptr<SoundListener> SoundListener::Open(UtteranceSink*, std::string* pError)
{
    *pError = "no sound input yet";
    return nullptr;
}

} // namespace platform::speech
