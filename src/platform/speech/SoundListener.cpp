/*
 * Opens the input first and then the decoder, and hands both over to a DecodingListener that
 * reports to the sink.
 */
#include "platform/speech/SoundListener.h"

#include "platform/speech/DecodingListener.h"

namespace platform::speech {

std::unique_ptr<SoundListener> SoundListener::Open(UtteranceSink* pSink, std::string* pError)
{
    std::unique_ptr<AudioInput> pInput = AudioInput::Open(pError);
    if (!pInput)
        return nullptr;
    std::unique_ptr<PocketSphinxDecoder> pDecoder = PocketSphinxDecoder::Open(pError);
    // Returning here also destroys the input, which pInput still owns.
    if (!pDecoder)
        return nullptr;
    return std::make_unique<DecodingListener>(pSink, std::move(pInput), std::move(pDecoder));
}

} // namespace platform::speech
