// Cuts the sound heard while listening into utterances by its level: speech
// starts with a 50-ms block at kSpeechLevel or above and ends when the
// level has stayed below it for the response time (the "ResponseSpeed"
// property), when it grows too long, or when listening stops. A little
// sound from before the start is kept, so the first word is whole. Sound
// that never reached the speech level is reported as heard but not decoded:
// it is too soft to be a command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::speech {

class UtteranceSegmenter {
public:
    static constexpr int kSpeechLevel = 30;
    static constexpr int kBlockMs = 50;
    static constexpr size_t kPreRollBlocks = 6;
    static constexpr size_t kMaxBlocks = 20 * 1000 / kBlockMs;

    struct Utterance {
        // Empty when no block reached the speech level.
        std::vector<int16_t> speech;
    };

    // Appends each block's level and each utterance the sound completes.
    void Add(const int16_t* pSamples, size_t count, int responseMs, std::vector<int>* pLevels,
             std::vector<Utterance>* pDone);
    // Ends the utterance in progress; nothing when only silence was heard.
    std::optional<Utterance> Finish();

private:
    void AddBlock(int level, int responseMs, std::vector<Utterance>* pDone);

    std::vector<int16_t> m_partial;
    std::vector<int16_t> m_buffer;
    bool m_bSpeech = false;
    bool m_bHeard = false;
    int m_quietMs = 0;
};

} // namespace platform::speech
