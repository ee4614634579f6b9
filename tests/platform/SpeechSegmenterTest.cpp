/*
 * Feeds tones of known loudness to the level meter and to the segmenter, which cuts a stream of
 * 50-ms blocks into utterances. Utterances ended by quiet or by the length limit come out while
 * blocks are added; one still open at the end comes out through Finish. In these tests -25 dB is
 * speech, about -50 dB is soft sound and -200 dB is silence.
 */
#include "platform/speech/LevelMeter.h"
#include "platform/speech/UtteranceSegmenter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform::speech;

// One 50-ms block of a 440-Hz tone whose RMS is the given dB below full
// scale; below -100 dB, digital silence.
std::vector<int16_t> Block(double db)
{
    std::vector<int16_t> samples(LevelMeter::kBlockSamples, 0);
    if (db < -100.0)
        return samples;
    // The peak of a sine is its RMS times the square root of 2: -20 dB gives 0.1 * 1.414 * 32767,
    // about 4634. Above roughly -3.01 dB the peak no longer fits 16 bits, so callers must stay
    // below that.
    double amplitude = std::pow(10.0, db / 20.0) * std::sqrt(2.0) * 32767.0;
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * 440.0 * i / 16000.0)));
    return samples;
}

TEST(SpeechSegmenterTest, levelsFollowDecibelsBelowFullScale)
{
    // The scale is linear in decibels, from 0 at -60 dB to 100 at full scale: -42 dB is 18 / 60,
    // thus 30. Anything quieter stays at 0.
    struct Case {
        double db;
        int level;
    } cases[] = {{-200, 0}, {-70, 0}, {-60, 0}, {-42, 30}, {-30, 50}, {-21, 65}, {-3.02, 95}};
    for (const Case& c : cases) {
        std::vector<int16_t> block = Block(c.db);
        EXPECT_NEAR(LevelMeter::LevelOf(block.data(), block.size()), c.level, 1) << c.db << " dB";
    }
    EXPECT_EQ(LevelMeter::LevelOf(nullptr, 0), 0);
}

struct Segmented {
    std::vector<int> levels;
    std::vector<UtteranceSegmenter::Utterance> done;
};

Segmented Feed(UtteranceSegmenter* pSegmenter, const std::vector<double>& blocks, int responseMs)
{
    Segmented run;
    for (double db : blocks) {
        std::vector<int16_t> block = Block(db);
        pSegmenter->Add(block.data(), block.size(), responseMs, &run.levels, &run.done);
    }
    return run;
}

TEST(SpeechSegmenterTest, speechEndsAfterTheResponseTimeOfQuietWithItsLeadIn)
{
    UtteranceSegmenter segmenter;
    // 10 blocks of silence, 3 of speech, a short pause, 2 of speech, then quiet.
    std::vector<double> blocks(10, -200.0);
    // A response time of 250 ms is five blocks, just the five silent ones at the end. The single
    // -50 block is too short a pause to end the utterance.
    blocks.insert(blocks.end(), {-25, -25, -25, -50, -25, -25, -200, -200, -200, -200, -200});
    Segmented run = Feed(&segmenter, blocks, 250);
    EXPECT_EQ(run.levels.size(), blocks.size());
    ASSERT_EQ(run.done.size(), 1u);
    // The lead-in kept, the speech with its pause, and the quiet that ended it.
    size_t expectedBlocks = UtteranceSegmenter::kPreRollBlocks + 6 + 5;
    EXPECT_EQ(run.done[0].speech.size(), expectedBlocks * LevelMeter::kBlockSamples);
    EXPECT_FALSE(segmenter.Finish());
}

TEST(SpeechSegmenterTest, finishingGivesSpeechSoftSoundOrNothing)
{
    struct Case {
        std::vector<double> blocks;
        bool utterance;
        bool speech;
    } cases[] = {
        {{-200, -25, -25}, true, true},
        {{-200, -50, -48, -200}, true, false},
        {{-200, -200, -70}, false, false},
        {{}, false, false},
    };
    for (const Case& c : cases) {
        UtteranceSegmenter segmenter;
        // 2000 ms would take 40 quiet blocks, so no row ends by itself and the result is left to
        // Finish. Soft sound gives an utterance whose speech is empty.
        Segmented run = Feed(&segmenter, c.blocks, 2000);
        EXPECT_TRUE(run.done.empty());
        std::optional<UtteranceSegmenter::Utterance> utterance = segmenter.Finish();
        ASSERT_EQ(utterance.has_value(), c.utterance) << c.blocks.size();
        if (utterance) {
            EXPECT_EQ(!utterance->speech.empty(), c.speech) << c.blocks.size();
        }
    }
}

TEST(SpeechSegmenterTest, endlessSpeechIsCutAtTheLongestUtterance)
{
    UtteranceSegmenter segmenter;
    // There is no quiet block here, so only the length limit can end the utterance. The 10 blocks
    // beyond it are too few for a second one.
    Segmented run = Feed(&segmenter, std::vector<double>(UtteranceSegmenter::kMaxBlocks + 10, -25.0), 500);
    ASSERT_EQ(run.done.size(), 1u);
    EXPECT_EQ(run.done[0].speech.size(), UtteranceSegmenter::kMaxBlocks * LevelMeter::kBlockSamples);
}

} // namespace
