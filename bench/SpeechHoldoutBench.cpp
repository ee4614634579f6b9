// How well the recognizer hears voices it was never tuned on: the hold-out
// set that tools/speech/make_holdout.sh speaks, each file played as the
// microphone through SpeechRecognizer::Open with the dialogue's settings
// (confidence threshold 30 %, response time 2 s) against its grammar.
// Prints per condition: exact phrase, right command, wrong command,
// rejected, other sentences accepted, silences accepted, and the speed in
// seconds of sound per second from listening on to the result; then the
// right commands per voice, the confidences, and the speed per second of
// the process's processor time. Run from the repository root:
//   bench_SpeechHoldoutBench <hold-out folder> [--every N]
// (--every N takes every Nth file only, for a quick look.)
#include "platform/speech/SpeechInput.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/speech/WaveFileInput.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform::speech;
using Clock = std::chrono::steady_clock;

// The grammar's filler ("please") carries property 1010; the dialogue
// ignores it, and so does the comparison of commands.
constexpr int kFillerProperty = 1010;

struct Sample {
    std::string file;
    std::string condition;
    std::string grammar;
    std::string voice;
    std::string words;
    std::string command;
};

struct Outcome {
    bool recognized = false;
    std::string text;
    std::string command;
    float confidence = 0.0f;
    double decodeSeconds = 0.0;
};

struct Tally {
    int commands = 0;
    int exact = 0;
    int right = 0;
    int wrong = 0;
    int rejected = 0;
    int others = 0;
    int othersAccepted = 0;
    int silences = 0;
    int silencesAccepted = 0;
    double soundSeconds = 0.0;
    double decodeSeconds = 0.0;
};

std::vector<Sample> ReadTruth(const std::string& folder, int every)
{
    std::vector<Sample> samples;
    std::ifstream file(folder + "/truth.tsv");
    std::string line;
    std::getline(file, line);
    for (int index = 0; std::getline(file, line); ++index) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, '\t'))
            fields.push_back(field);
        fields.resize(6);
        if (index % every == 0)
            samples.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
    }
    return samples;
}

std::string CommandOf(const RecognizerEvent& event)
{
    std::string command;
    for (const PhraseProperty& property : event.properties) {
        if (property.id != kFillerProperty && property.string)
            command += *property.string;
    }
    return command;
}

// Plays one file as push-to-talk held over it; no result once every level
// block of the file has arrived and three seconds have passed means nothing
// was heard. The wait is long so that on a busy machine a late result is
// not taken for the next file's.
Outcome Hear(SpeechRecognizer& recognizer, const std::string& path, double seconds)
{
    UseWaveFile(path);
    Clock::time_point start = Clock::now();
    recognizer.SetListening(true);
    Outcome outcome;
    const int blocks = static_cast<int>(seconds * 20.0);
    int levels = 0;
    Clock::time_point lastLevel = Clock::now();
    for (;;) {
        RecognizerEvent event;
        if (!recognizer.GetEvent(&event)) {
            if (levels >= blocks && Clock::now() - lastLevel > std::chrono::seconds(3))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (event.kind == RecognizerEventKind::AudioLevel) {
            ++levels;
            lastLevel = Clock::now();
            continue;
        }
        outcome.decodeSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        outcome.recognized = event.kind == RecognizerEventKind::Recognition;
        outcome.text = event.text;
        outcome.command = outcome.recognized ? CommandOf(event) : std::string();
        outcome.confidence = event.confidence;
        break;
    }
    recognizer.SetListening(false);
    // Drain what stopping may have left.
    RecognizerEvent rest;
    while (recognizer.GetEvent(&rest)) {
    }
    return outcome;
}

std::unique_ptr<SpeechRecognizer> OpenFor(const std::string& grammar, const std::string& silence)
{
    UseWaveFile(silence);
    std::string error;
    std::unique_ptr<SpeechRecognizer> pRecognizer =
        SpeechRecognizer::Open("data/demo/speech/" + grammar, nullptr, 0x813E, &error);
    if (!pRecognizer) {
        std::fprintf(stderr, "%s: %s (run from the repository root)\n", grammar.c_str(), error.c_str());
        return nullptr;
    }
    pRecognizer->SetRuleState(nullptr, true);
    pRecognizer->Commit();
    return pRecognizer;
}

double Percent(int part, int whole)
{
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

float Median(std::vector<float> values)
{
    if (values.empty())
        return 0.0f;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Count(const Sample& sample, const Outcome& outcome, double seconds, Tally* pTally)
{
    pTally->soundSeconds += seconds;
    pTally->decodeSeconds += outcome.decodeSeconds;
    if (sample.condition == "silence") {
        ++pTally->silences;
        pTally->silencesAccepted += outcome.recognized ? 1 : 0;
    } else if (sample.command == "-") {
        ++pTally->others;
        pTally->othersAccepted += outcome.recognized ? 1 : 0;
    } else {
        ++pTally->commands;
        pTally->exact += outcome.recognized && outcome.text == sample.words ? 1 : 0;
        pTally->right += outcome.recognized && outcome.command == sample.command ? 1 : 0;
        pTally->wrong += outcome.recognized && outcome.command != sample.command ? 1 : 0;
        pTally->rejected += outcome.recognized ? 0 : 1;
    }
}

void PrintTally(const std::string& name, const Tally& tally)
{
    std::printf("%-8s %5d %6.1f %6.1f %6.1f %6.1f   %4d %6.1f   %3d %5.1f   %6.1f\n", name.c_str(), tally.commands,
                Percent(tally.exact, tally.commands), Percent(tally.right, tally.commands),
                Percent(tally.wrong, tally.commands), Percent(tally.rejected, tally.commands), tally.others,
                Percent(tally.othersAccepted, tally.others), tally.silences,
                Percent(tally.silencesAccepted, tally.silences),
                tally.decodeSeconds > 0.0 ? tally.soundSeconds / tally.decodeSeconds : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <hold-out folder> [--every N] [--verbose]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    int every = 1;
    bool verbose = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--every" && i + 1 < argc)
            every = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--verbose")
            verbose = true;
    }
    std::vector<Sample> samples = ReadTruth(folder, every);
    if (samples.empty()) {
        std::fprintf(stderr, "%s/truth.tsv: no hold-out (make it with tools/speech/make_holdout.sh)\n",
                     folder.c_str());
        return 1;
    }
    SpeechRecognizer::SetProperty("LowConfidenceThreshold", 30);
    SpeechRecognizer::SetProperty("ResponseSpeed", 2000);

    std::map<std::string, Tally> byCondition;
    std::map<std::string, Tally> byVoice;
    Tally all;
    std::vector<float> rightConfidences, wrongConfidences, otherConfidences;
    std::map<std::string, std::unique_ptr<SpeechRecognizer>> recognizers;
    const std::string silence = folder + "/silence/zero-1s.wav";
    const std::clock_t cpuStart = std::clock();
    for (const Sample& sample : samples) {
        std::unique_ptr<SpeechRecognizer>& pRecognizer = recognizers[sample.grammar];
        if (!pRecognizer && !(pRecognizer = OpenFor(sample.grammar, silence)))
            return 1;
        const std::string path = folder + "/" + sample.file;
        std::vector<int16_t> sound;
        std::string error;
        if (!WaveFileInput::Load(path, &sound, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const double seconds = static_cast<double>(sound.size()) / 16000.0;
        Outcome outcome = Hear(*pRecognizer, path, seconds);
        Count(sample, outcome, seconds, &byCondition[sample.condition]);
        Count(sample, outcome, seconds, &all);
        if (sample.command != "-") {
            Count(sample, outcome, seconds, &byVoice[sample.voice.substr(0, sample.voice.find('/'))]);
            if (outcome.recognized)
                (outcome.command == sample.command ? rightConfidences : wrongConfidences).push_back(outcome.confidence);
        } else if (outcome.recognized) {
            otherConfidences.push_back(outcome.confidence);
        }
        if (verbose && (outcome.recognized ? outcome.command != sample.command : sample.command != "-"))
            std::printf("%s [%s] -> %s \"%s\" %.2f\n", sample.file.c_str(), sample.grammar.c_str(),
                        outcome.recognized ? "heard" : "rejected", outcome.text.c_str(), outcome.confidence);
    }

    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;

    std::printf("\n%-8s %5s %6s %6s %6s %6s   %4s %6s   %3s %5s   %6s\n", "", "cmds", "exact%", "right%", "wrong%",
                "rej%", "oth", "acc%", "sil", "acc%", "x real");
    for (const auto& [condition, tally] : byCondition)
        PrintTally(condition, tally);
    PrintTally("all", all);
    std::printf("\nright command per voice (all conditions):\n");
    for (const auto& [voice, tally] : byVoice)
        std::printf("  %-20s %6.1f %%\n", voice.c_str(), Percent(tally.right, tally.commands));
    std::printf("\nmedian confidence: right %.2f (%zu), wrong %.2f (%zu), other sentences accepted %.2f (%zu)\n",
                Median(rightConfidences), rightConfidences.size(), Median(wrongConfidences), wrongConfidences.size(),
                Median(otherConfidences), otherConfidences.size());
    // The process's processor time: the decoding thread, and the little the
    // waiting main thread takes; unlike the column, not slowed by a busy
    // machine.
    std::printf("times real time on one core (processor time): %.1f\n",
                cpuSeconds > 0.0 ? all.soundSeconds / cpuSeconds : 0.0);
    UseMicrophone();
    return 0;
}
