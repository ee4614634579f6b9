// The sound listener: a thread that, while listening, reads the input every
// 10 ms, cuts it into utterances, decodes each with PocketSphinx and reports
// levels and results to its sink.
#pragma once

#include "platform/speech/AudioInput.h"
#include "platform/speech/PocketSphinxDecoder.h"
#include "platform/speech/SoundListener.h"
#include "platform/speech/UtteranceSegmenter.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::speech {

class DecodingListener final : public SoundListener {
public:
    DecodingListener(UtteranceSink* pSink, std::unique_ptr<AudioInput> pInput,
                     std::unique_ptr<PocketSphinxDecoder> pDecoder);
    ~DecodingListener() override;

    bool KnowsWord(const std::string& word) override;
    bool SetGrammar(const std::string& jsgf, std::string* pError) override;
    void SetListening(bool bOn) override;

private:
    void Run();
    // One pass of the thread: follows the listening switch and takes the
    // sound that arrived.
    void Step(bool bListen, int starts);
    void Report(const UtteranceSegmenter::Utterance& utterance);

    UtteranceSink* m_pSink;
    std::unique_ptr<AudioInput> m_pInput;
    std::unique_ptr<PocketSphinxDecoder> m_pDecoder;
    UtteranceSegmenter m_segmenter;
    // The thread's own: whether the input runs and has not ended.
    bool m_bInputOn = false;
    bool m_bInputEnded = false;
    int m_startsSeen = 0;

    std::mutex m_decoderMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bListen = false;
    // Counts the switches to listening, so that one quicker than the thread
    // still starts a new utterance (and replays a WAV file).
    int m_starts = 0;
    bool m_bQuit = false;
    std::thread m_thread;
};

} // namespace platform::speech
