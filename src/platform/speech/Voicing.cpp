#include "platform/speech/Voicing.h"

#include <algorithm>
#include <cmath>

namespace platform::speech {

namespace {

// 16-kHz frames of 32 ms every 16 ms; pitch periods from 2.5 ms (400 Hz)
// to 14 ms (70 Hz).
constexpr size_t kFrame = 512;
constexpr size_t kHop = 256;
constexpr size_t kShortestPeriod = 40;
constexpr size_t kLongestPeriod = 228;
// A frame counts as voiced when it correlates with itself one period on at
// least this much.
constexpr double kVoicedCorrelation = 0.5;
constexpr double kLoudFrameRange = 0.1; // 10 dB below the loudest frame

double EnergyOf(const int16_t* p, size_t count)
{
    double energy = 0.0;
    for (size_t i = 0; i < count; ++i)
        energy += static_cast<double>(p[i]) * p[i];
    return energy;
}

// The best normalised correlation of the frame with itself shifted by a
// pitch period.
double PeriodicityOf(const int16_t* p)
{
    double best = 0.0;
    const size_t span = kFrame - kLongestPeriod;
    const double head = EnergyOf(p, span);
    for (size_t lag = kShortestPeriod; lag <= kLongestPeriod; ++lag) {
        double cross = 0.0;
        for (size_t i = 0; i < span; ++i)
            cross += static_cast<double>(p[i]) * p[i + lag];
        const double tail = EnergyOf(p + lag, span);
        if (head > 0.0 && tail > 0.0)
            best = std::max(best, cross / std::sqrt(head * tail));
    }
    return best;
}

} // namespace

double VoicedShare(const std::vector<int16_t>& input)
{
    if (input.size() < kFrame)
        return 0.0;
    // Low-frequency noise (a fan, breath, rumble) correlates with itself
    // over any short shift; the first difference leaves it no stronger than
    // the rest, while a voice's pitch pulses still repeat.
    std::vector<int16_t> samples(input.size());
    samples[0] = 0;
    for (size_t i = 1; i < input.size(); ++i)
        samples[i] = static_cast<int16_t>(std::clamp(input[i] - input[i - 1], -32768, 32767));
    std::vector<double> energies;
    for (size_t start = 0; start + kFrame <= samples.size(); start += kHop)
        energies.push_back(EnergyOf(samples.data() + start, kFrame));
    const double loudest = *std::max_element(energies.begin(), energies.end());
    if (loudest <= 0.0)
        return 0.0;
    int loud = 0;
    int voiced = 0;
    for (size_t frame = 0; frame < energies.size(); ++frame) {
        if (energies[frame] < loudest * kLoudFrameRange)
            continue;
        ++loud;
        if (PeriodicityOf(samples.data() + frame * kHop) >= kVoicedCorrelation)
            ++voiced;
    }
    return loud > 0 ? static_cast<double>(voiced) / loud : 0.0;
}

} // namespace platform::speech
