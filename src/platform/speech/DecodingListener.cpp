/*
 * Runs a thread that turns sound into reported utterances. SetListening only changes switches
 * under m_mutex and wakes the thread; Run copies them and Step acts on them, passing samples
 * through the segmenter and finished utterances through the decoder to the sink. The sink is
 * called on this thread. m_decoderMutex is separate, because the owner also uses the decoder to
 * look up words and set grammars.
 */
#include "platform/speech/DecodingListener.h"

#include "platform/speech/RecognizerProperties.h"
#include "platform/speech/UtteranceSink.h"

#include <chrono>

namespace platform::speech {

namespace {

constexpr std::chrono::milliseconds kPollInterval(10);

// Asked for on each pass that reads sound, so a changed setting needs no restart.
int ResponseMs()
{
    long value = 500;
    RecognizerProperties::Get("ResponseSpeed", &value);
    return static_cast<int>(value);
}

} // namespace

DecodingListener::DecodingListener(UtteranceSink* pSink, std::unique_ptr<AudioInput> pInput,
                                   std::unique_ptr<PocketSphinxDecoder> pDecoder)
    : m_pSink(pSink), m_pInput(std::move(pInput)), m_pDecoder(std::move(pDecoder))
{
    // Started in the body, once every member the thread uses is initialised.
    m_thread = std::thread([this] { Run(); });
}

DecodingListener::~DecodingListener()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
    }
    m_wake.notify_all();
    // The sink may still be called until this returns, so it must outlive the join.
    m_thread.join();
}

bool DecodingListener::KnowsWord(const std::string& word)
{
    std::lock_guard<std::mutex> lock(m_decoderMutex);
    return m_pDecoder->KnowsWord(word);
}

// Waits while an utterance is being decoded.
bool DecodingListener::SetGrammar(const std::string& jsgf, std::string* pError)
{
    std::lock_guard<std::mutex> lock(m_decoderMutex);
    return m_pDecoder->SetGrammar(jsgf, pError);
}

void DecodingListener::SetListening(bool bOn)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (bOn && !m_bListen)
            ++m_starts;
        m_bListen = bOn;
    }
    m_wake.notify_all();
}

void DecodingListener::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bQuit) {
        bool bListen = m_bListen;
        int starts = m_starts;
        // Released during Step, so that SetListening does not wait for a decode.
        lock.unlock();
        Step(bListen, starts);
        lock.lock();
        m_wake.wait_for(lock, kPollInterval,
                        [&] { return m_bQuit || m_bListen != bListen || m_starts != starts; });
    }
    // Sound still being gathered at quitting is not reported.
    lock.unlock();
    if (m_bInputOn)
        m_pInput->Stop();
}

void DecodingListener::Step(bool bListen, int starts)
{
    // Off and on again between two passes leaves bListen true but moves starts from 1 to 2; the
    // input is then stopped here and started afresh below.
    if (starts != m_startsSeen && m_bInputOn) {
        m_pInput->Stop();
        m_bInputOn = false;
        if (std::optional<UtteranceSegmenter::Utterance> utterance = m_segmenter.Finish())
            Report(*utterance);
    }
    m_startsSeen = starts;
    if (bListen && !m_bInputOn) {
        m_pInput->Start();
        m_bInputOn = true;
        m_bInputEnded = false;
    }
    if (m_bInputOn && !m_bInputEnded) {
        std::vector<int16_t> samples;
        bool bMore = m_pInput->Read(&samples);
        std::vector<int> levels;
        std::vector<UtteranceSegmenter::Utterance> done;
        m_segmenter.Add(samples.data(), samples.size(), ResponseMs(), &levels, &done);
        for (int level : levels)
            m_pSink->OnLevel(level);
        for (const UtteranceSegmenter::Utterance& utterance : done)
            Report(utterance);
        // The end of the input ends the utterance, as a talker who stops.
        if (!bMore) {
            // The input stays marked as on, so it is not started again until listening is
            // switched.
            m_bInputEnded = true;
            if (std::optional<UtteranceSegmenter::Utterance> utterance = m_segmenter.Finish())
                Report(*utterance);
        }
    }
    // Comes after the read above, so the last sound before switching off still counts.
    if (!bListen && m_bInputOn) {
        m_pInput->Stop();
        m_bInputOn = false;
        if (std::optional<UtteranceSegmenter::Utterance> utterance = m_segmenter.Finish())
            Report(*utterance);
    }
}

void DecodingListener::Report(const UtteranceSegmenter::Utterance& utterance)
{
    PocketSphinxDecoder::Result result;
    // Without speech to decode, the default result is still reported as heard sound.
    if (!utterance.speech.empty()) {
        std::lock_guard<std::mutex> lock(m_decoderMutex);
        result = m_pDecoder->Decode(utterance.speech);
    }
    m_pSink->OnUtterance(result.words, result.confidence, true);
}

} // namespace platform::speech
