// PocketSphinx with its US English model, decoding whole utterances of
// 16-kHz mono 16-bit sound against one JSGF grammar. The recognizer itself
// rejects what is not a command: sound that is not voiced (a whisper,
// breath, noise), and speech that a free phone loop explains much better
// than the grammar's best path does, per frame of speech; a phrase the
// grammar forced onto other words loses to the loop by far. What is kept
// gets a confidence from the same comparison, calibrated so that the
// rejection lies at 0.3.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ps_decoder_s;

namespace platform::speech {

class PocketSphinxDecoder {
public:
    struct Result {
        // Empty when nothing was decoded or the phrase was rejected.
        std::string words;
        float confidence = 0.0f;
    };

    // Null, with the reason, when the model cannot be loaded.
    static std::unique_ptr<PocketSphinxDecoder> Open(std::string* pError);
    ~PocketSphinxDecoder();
    PocketSphinxDecoder(const PocketSphinxDecoder&) = delete;
    PocketSphinxDecoder& operator=(const PocketSphinxDecoder&) = delete;

    bool KnowsWord(const std::string& word) const;
    // Empty: no grammar, every utterance decodes to no words.
    bool SetGrammar(const std::string& jsgf, std::string* pError);
    Result Decode(const std::vector<int16_t>& samples);

private:
    explicit PocketSphinxDecoder(ps_decoder_s* pDecoder);
    // The search's best path score over the utterance, and its words.
    bool Search(const char* pszSearch, const std::vector<int16_t>& samples, int* pScore, std::string* pWords);

    // The frames of the last search's words or phones, without silence and
    // noises.
    int SpokenFrames();

    ps_decoder_s* m_pDecoder;
    bool m_bHasGrammar = false;
};

} // namespace platform::speech
