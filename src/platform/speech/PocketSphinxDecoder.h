// PocketSphinx with its US English model, decoding whole utterances of
// 16-kHz mono 16-bit sound against one JSGF grammar. The confidence compares
// the grammar's best path with a free phone loop over the same sound, per
// frame of the recognized words: speech the grammar explains nearly as well
// as any phone sequence scores near 1, speech forced onto a command it does
// not hold scores low.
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

    // The frames of the last search's words, without silence and noises.
    int SpokenFrames();

    ps_decoder_s* m_pDecoder;
    bool m_bHasGrammar = false;
};

} // namespace platform::speech
