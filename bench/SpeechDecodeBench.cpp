// Decoding the committed recordings of the demo's spoken commands against
// the grammar of their game mode, as the recognizer does when an utterance
// ends: the grammar search and the phone loop that gives the confidence.
// Per recording: its length and the counter times_real_time, the seconds
// of speech decoded per second of decoding (goal: at least 5). Run from the
// repository root.
#include "platform/speech/GrammarReader.h"
#include "platform/speech/JsgfWriter.h"
#include "platform/speech/PocketSphinxDecoder.h"
#include "platform/speech/WaveFileInput.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace platform::speech;

std::unique_ptr<PocketSphinxDecoder> OpenDecoder(const std::string& grammarFile)
{
    Grammar grammar;
    std::string error;
    if (!GrammarReader::ReadFile("data/demo/speech/" + grammarFile, &grammar, &error)) {
        std::fprintf(stderr, "%s: %s (run from the repository root)\n", grammarFile.c_str(), error.c_str());
        return nullptr;
    }
    std::vector<int> active;
    for (size_t i = 0; i < grammar.rules.size(); ++i) {
        if (grammar.rules[i].topLevel)
            active.push_back(static_cast<int>(i));
    }
    std::unique_ptr<PocketSphinxDecoder> pDecoder = PocketSphinxDecoder::Open(&error);
    if (!pDecoder || !pDecoder->SetGrammar(JsgfWriter::Write(grammar, active), &error)) {
        std::fprintf(stderr, "the decoder: %s\n", error.c_str());
        return nullptr;
    }
    return pDecoder;
}

void DecodeRecording(benchmark::State& state, const std::string& grammarFile, const std::string& recording)
{
    std::unique_ptr<PocketSphinxDecoder> pDecoder = OpenDecoder(grammarFile);
    std::vector<int16_t> samples;
    std::string error;
    if (!pDecoder || !WaveFileInput::Load("tests/support/speech/" + recording, &samples, &error)) {
        state.SkipWithError(error.empty() ? "no decoder" : error.c_str());
        return;
    }
    std::string words;
    for (auto _ : state) {
        PocketSphinxDecoder::Result result = pDecoder->Decode(samples);
        words = result.words;
        benchmark::DoNotOptimize(result.confidence);
    }
    double seconds = static_cast<double>(samples.size()) / 16000.0;
    state.counters["length_s"] = seconds;
    state.counters["times_real_time"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("\"" + words + "\"");
}

void RegisterRecordings()
{
    const char* convoy[] = {"stop.wav", "slower.wav", "faster.wav", "forward.wav", "back.wav", "right.wav",
                            "straight.wav", "mispronounced.wav", "left.wav", "errorcode.wav", "outofgrammar.wav"};
    for (const char* recording : convoy) {
        benchmark::RegisterBenchmark(("decode/convoy/" + std::string(recording)).c_str(), DecodeRecording,
                                     std::string("speechgrammar.cfg"), std::string(recording))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("decode/pages/page.wav", DecodeRecording, std::string("OMRgrammar.cfg"),
                                 std::string("page.wav"))
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    RegisterRecordings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
