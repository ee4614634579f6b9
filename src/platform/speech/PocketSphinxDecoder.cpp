#include "platform/speech/PocketSphinxDecoder.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <cmath>

namespace platform::speech {

namespace {

constexpr const char* kModelDir = BRELMORA_POCKETSPHINX_MODEL_DIR "/en-us";
constexpr const char* kGrammarSearch = "commands";
constexpr const char* kPhoneSearch = "phones";

// How much better a free phone loop explains the sound than the grammar's
// words do, per frame of those words, in the decoder's score units. Spoken
// commands came out between 20 and 45, other phrases forced onto a command
// above 120 (most of their sound left to silence and noise words); the
// curve puts the middle at 80 and is steep around it.
float ConfidenceOf(double phoneLoopAdvantage)
{
    constexpr double kMiddle = 80.0;
    constexpr double kWidth = 12.0;
    return static_cast<float>(1.0 / (1.0 + std::exp((phoneLoopAdvantage - kMiddle) / kWidth)));
}

// The decoder names a word's second pronunciation "word(2)"; the grammar
// knows only "word".
std::string BaseWords(const std::string& hypothesis)
{
    std::string words;
    size_t pos = 0;
    while (pos < hypothesis.size()) {
        size_t end = hypothesis.find(' ', pos);
        if (end == std::string::npos)
            end = hypothesis.size();
        std::string word = hypothesis.substr(pos, end - pos);
        size_t variant = word.find('(');
        if (variant != std::string::npos && variant > 0)
            word.erase(variant);
        if (!word.empty())
            words += (words.empty() ? "" : " ") + word;
        pos = end + 1;
    }
    return words;
}

} // namespace

std::unique_ptr<PocketSphinxDecoder> PocketSphinxDecoder::Open(std::string* pError)
{
    std::string hmm = std::string(kModelDir) + "/en-us";
    std::string dict = std::string(kModelDir) + "/cmudict-en-us.dict";
    // The decoder's own log would flood standard error. The phone loop uses
    // context-free phones: with context it takes a hundred times longer and
    // tells commands from other speech no better. Whole utterances are
    // decoded, so the cepstral mean comes from each utterance alone, as the
    // noise estimate does (see Search).
    cmd_ln_t* pConfig = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(),
                                    "-logfn", "/dev/null", "-allphone_ci", "yes", "-cmn", "batch", nullptr);
    if (!pConfig) {
        *pError = "the speech model in " + std::string(kModelDir) + " cannot be configured";
        return nullptr;
    }
    ps_decoder_t* pDecoder = ps_init(pConfig);
    cmd_ln_free_r(pConfig);
    if (!pDecoder) {
        *pError = "the speech model in " + std::string(kModelDir) + " cannot be loaded";
        return nullptr;
    }
    // Without a phone language model: the loop must not prefer English
    // phone sequences, or it would favour speech over the grammar unevenly.
    if (ps_set_allphone(pDecoder, kPhoneSearch, nullptr) != 0) {
        ps_free(pDecoder);
        *pError = "the phone loop cannot be set up";
        return nullptr;
    }
    return std::unique_ptr<PocketSphinxDecoder>(new PocketSphinxDecoder(pDecoder));
}

PocketSphinxDecoder::PocketSphinxDecoder(ps_decoder_s* pDecoder) : m_pDecoder(pDecoder)
{
}

PocketSphinxDecoder::~PocketSphinxDecoder()
{
    ps_free(m_pDecoder);
}

bool PocketSphinxDecoder::KnowsWord(const std::string& word) const
{
    char* pPhones = ps_lookup_word(m_pDecoder, word.c_str());
    if (!pPhones)
        return false;
    ckd_free(pPhones);
    return true;
}

bool PocketSphinxDecoder::SetGrammar(const std::string& jsgf, std::string* pError)
{
    if (jsgf.empty()) {
        m_bHasGrammar = false;
        return true;
    }
    if (ps_set_jsgf_string(m_pDecoder, kGrammarSearch, jsgf.c_str()) != 0) {
        *pError = "the decoder refused the grammar";
        return false;
    }
    m_bHasGrammar = true;
    return true;
}

bool PocketSphinxDecoder::Search(const char* pszSearch, const std::vector<int16_t>& samples, int* pScore,
                                 std::string* pWords)
{
    // A new stream forgets the noise estimate of earlier sound: each
    // utterance decodes the same whatever was said before it.
    if (ps_set_search(m_pDecoder, pszSearch) != 0 || ps_start_stream(m_pDecoder) != 0
        || ps_start_utt(m_pDecoder) != 0)
        return false;
    ps_process_raw(m_pDecoder, samples.data(), samples.size(), FALSE, TRUE);
    ps_end_utt(m_pDecoder);
    int32 score = 0;
    const char* pszHypothesis = ps_get_hyp(m_pDecoder, &score);
    *pScore = score;
    *pWords = BaseWords(pszHypothesis ? pszHypothesis : "");
    return true;
}

int PocketSphinxDecoder::SpokenFrames()
{
    int frames = 0;
    for (ps_seg_t* pSeg = ps_seg_iter(m_pDecoder); pSeg; pSeg = ps_seg_next(pSeg)) {
        const char* pszWord = ps_seg_word(pSeg);
        int first = 0;
        int last = 0;
        ps_seg_frames(pSeg, &first, &last);
        if (pszWord[0] != '<' && pszWord[0] != '[')
            frames += last - first + 1;
    }
    return frames;
}

PocketSphinxDecoder::Result PocketSphinxDecoder::Decode(const std::vector<int16_t>& samples)
{
    Result result;
    if (!m_bHasGrammar || samples.empty())
        return result;
    int grammarScore = 0;
    if (!Search(kGrammarSearch, samples, &grammarScore, &result.words) || result.words.empty())
        return result;
    int frames = SpokenFrames();
    int phoneScore = 0;
    std::string phones;
    if (frames <= 0 || !Search(kPhoneSearch, samples, &phoneScore, &phones))
        return result;
    result.confidence = ConfidenceOf(static_cast<double>(phoneScore - grammarScore) / frames);
    return result;
}

} // namespace platform::speech
