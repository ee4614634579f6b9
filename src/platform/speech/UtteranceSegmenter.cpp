/*
 * Gathers samples into blocks, measures each and lets AddBlock decide whether the buffer holds
 * lead-in, speech or a finished utterance. Samples wait in m_partial until a block is full, so
 * sound may arrive in pieces of any size. Finish closes an utterance for both AddBlock and outside
 * callers, and resets the state for the next one.
 */
#include "platform/speech/UtteranceSegmenter.h"

#include "platform/speech/LevelMeter.h"

namespace platform::speech {

void UtteranceSegmenter::Add(const int16_t* pSamples, size_t count, int responseMs, std::vector<int>* pLevels,
                             std::vector<Utterance>* pDone)
{
    for (size_t i = 0; i < count; ++i) {
        m_partial.push_back(pSamples[i]);
        if (m_partial.size() < LevelMeter::kBlockSamples)
            continue;
        int level = LevelMeter::LevelOf(m_partial.data(), m_partial.size());
        m_buffer.insert(m_buffer.end(), m_partial.begin(), m_partial.end());
        m_partial.clear();
        pLevels->push_back(level);
        AddBlock(level, responseMs, pDone);
    }
}

void UtteranceSegmenter::AddBlock(int level, int responseMs, std::vector<Utterance>* pDone)
{
    m_bHeard = m_bHeard || level > 0;
    if (level >= kSpeechLevel) {
        m_bSpeech = true;
        m_quietMs = 0;
    } else if (m_bSpeech) {
        // Only quiet after speech counts, and a loud block sets it back to 0: at 500 ms the tenth
        // quiet block in a row ends the utterance.
        m_quietMs += kBlockMs;
    }
    if (!m_bSpeech) {
        // The lead-in is 6 blocks, 300 ms; dropping older sound keeps a long silence from growing
        // the buffer.
        size_t keep = kPreRollBlocks * LevelMeter::kBlockSamples;
        if (m_buffer.size() > keep)
            m_buffer.erase(m_buffer.begin(), m_buffer.end() - static_cast<std::ptrdiff_t>(keep));
        return;
    }
    // The length limit is 400 blocks, 20 s, lead-in included.
    if (m_quietMs >= responseMs || m_buffer.size() >= kMaxBlocks * LevelMeter::kBlockSamples) {
        if (std::optional<Utterance> utterance = Finish())
            pDone->push_back(std::move(*utterance));
    }
}

std::optional<UtteranceSegmenter::Utterance> UtteranceSegmenter::Finish()
{
    std::optional<Utterance> utterance;
    if (m_bSpeech) {
        // Keeps the last samples, too few for a block, when listening stops; from AddBlock
        // m_partial is already empty.
        m_buffer.insert(m_buffer.end(), m_partial.begin(), m_partial.end());
        utterance = Utterance{std::move(m_buffer)};
    } else if (m_bHeard) {
        utterance = Utterance{};
    }
    m_partial.clear();
    m_buffer.clear();
    m_bSpeech = false;
    m_bHeard = false;
    m_quietMs = 0;
    return utterance;
}

} // namespace platform::speech
