#include "platform/speech/PocketSphinxDecoder.h"

#include "platform/speech/AccentVariants.h"
#include "platform/speech/ComfortNoise.h"
#include "platform/speech/Voicing.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <cmath>

namespace platform::speech {

namespace {

constexpr const char* kModelDir = BRELMORA_POCKETSPHINX_MODEL_DIR "/en-us";
constexpr const char* kGrammarSearch = "commands";
constexpr const char* kPhoneSearch = "phones";

// How much better a free phone loop explains the sound than the grammar's
// best path does, in the decoder's score units per frame: per frame of the
// grammar's words or per frame the loop spent on speech, whichever is
// fewer. On voices the grammar was not tuned on (bench/SpeechHoldoutBench)
// right commands came out with a median near 20 and nine in ten below 40;
// sentences outside the grammar forced onto a command mostly far above,
// the median near 50. At 40 the recognizer rejects the phrase.
constexpr double kRejectedAdvantage = 40.0;

// The confidence falls with the advantage: 0.3 (the dialogue's threshold
// for a false recognition) where the recognizer rejects, 0.9 at 20, near 1
// below 10.
float ConfidenceOf(double phoneLoopAdvantage)
{
    constexpr double kMiddle = 34.4;
    constexpr double kWidth = 6.57;
    return static_cast<float>(1.0 / (1.0 + std::exp((phoneLoopAdvantage - kMiddle) / kWidth)));
}

// Below this share of voiced frames the sound was whispered, breathed or
// noise: whispers, breath and fan noise came out below 0.02, spoken
// commands above 0.1 even under noise 10 dB below them.
constexpr double kLeastVoicedShare = 0.05;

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

// Each variant becomes the word's next free "word(n)", as the dictionary
// names its own further pronunciations.
void AddAccentVariants(ps_decoder_t* pDecoder)
{
    for (const AccentVariant& variant : AccentVariants()) {
        char* pPhones = ps_lookup_word(pDecoder, variant.word);
        if (!pPhones)
            continue;
        ckd_free(pPhones);
        for (int n = 2;; ++n) {
            std::string name = std::string(variant.word) + "(" + std::to_string(n) + ")";
            if (char* pTaken = ps_lookup_word(pDecoder, name.c_str())) {
                ckd_free(pTaken);
                continue;
            }
            ps_add_word(pDecoder, name.c_str(), variant.phones, FALSE);
            break;
        }
    }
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
    AddAccentVariants(pDecoder);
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
        // Silence and noises: "<sil>" and "[NOISE]" in the grammar's
        // search, "SIL" and "+NSN+" in the phone loop's.
        if (pszWord[0] != '<' && pszWord[0] != '[' && pszWord[0] != '+' && std::string(pszWord) != "SIL")
            frames += last - first + 1;
    }
    return frames;
}

PocketSphinxDecoder::Result PocketSphinxDecoder::Decode(const std::vector<int16_t>& samples)
{
    Result result;
    if (!m_bHasGrammar || samples.empty() || VoicedShare(samples) < kLeastVoicedShare)
        return result;
    const std::vector<int16_t> sound = WithComfortNoise(samples);
    int grammarScore = 0;
    std::string words;
    if (!Search(kGrammarSearch, sound, &grammarScore, &words) || words.empty())
        return result;
    const int wordFrames = SpokenFrames();
    int phoneScore = 0;
    std::string phones;
    if (wordFrames <= 0 || !Search(kPhoneSearch, sound, &phoneScore, &phones))
        return result;
    const int speechFrames = std::max(SpokenFrames(), 1);
    const double advantage = static_cast<double>(phoneScore - grammarScore)
                             / std::min(wordFrames, speechFrames);
    if (advantage >= kRejectedAdvantage)
        return result;
    result.words = words;
    result.confidence = ConfidenceOf(advantage);
    return result;
}

} // namespace platform::speech
