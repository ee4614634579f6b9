// WAV files made byte by byte for the sound tests, so that each test can
// break exactly one thing about a file.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// Builds whole RIFF sound files in memory from a description, and puts bytes on disk. The defaults
// describe a consistent quarter second of mono 16-bit PCM, and a test changes single fields to
// bend one part. MakeWave generates the samples first, then the format chunk, then the optional
// data chunk, and wraps them in the RIFF header, with PutLe laying out the numbers low byte first.
// Format fields are written as given, so they may contradict the samples.
struct WaveSpec {
    std::string form = "WAVE";
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    // The "fmt " chunk's size as written; 16 for PCM, 18 + extra otherwise.
    std::uint32_t fmtSize = 16;
    std::vector<std::uint8_t> extra; // written after cbSize when fmtSize > 16
    std::int32_t cbSize = -1;        // -1: the extra bytes' count
    double seconds = 0.25;
    double amplitude = 0.5; // of a 440 Hz tone; 0 makes silence
    bool withData = true;
};

inline void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline std::vector<std::uint8_t> MakeWave(const WaveSpec& spec)
{
    // The product is cut to whole frames: 22050 * 0.25 = 5512.5 gives 5512.
    const int frames = static_cast<int>(spec.rate * spec.seconds);
    std::vector<std::uint8_t> data;
    for (int i = 0; i < frames; ++i) {
        const double s = spec.amplitude * std::sin(2 * 3.14159265358979 * 440.0 * i / spec.rate);
        for (int c = 0; c < spec.channels; ++c) {
            // Tag 3 writes four-byte floats whatever bits says, so a consistent float file also
            // needs bits = 32.
            if (spec.tag == 3) {
                float f = static_cast<float>(s);
                std::uint32_t bits;
                std::memcpy(&bits, &f, 4);
                PutLe(data, bits, 4);
            } else if (spec.bits == 8) {
                // Eight-bit samples are unsigned around 128, so silence is 128 and amplitude 0.5
                // runs from 64 to 191.
                data.push_back(static_cast<std::uint8_t>(128 + s * 127));
            } else {
                // Going through int16_t keeps the two's complement pattern: -2 becomes 0xFFFE,
                // written as FE FF.
                PutLe(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767)), 2);
            }
        }
    }
    const std::uint16_t block = static_cast<std::uint16_t>(spec.channels * spec.bits / 8);
    std::vector<std::uint8_t> fmt;
    PutLe(fmt, spec.tag, 2);
    PutLe(fmt, spec.channels, 2);
    PutLe(fmt, spec.rate, 4);
    PutLe(fmt, spec.rate * block, 4);
    PutLe(fmt, block, 2);
    PutLe(fmt, spec.bits, 2);
    if (spec.fmtSize > 16) {
        PutLe(fmt, spec.cbSize < 0 ? static_cast<std::uint32_t>(spec.extra.size())
                                   : static_cast<std::uint32_t>(spec.cbSize), 2);
        fmt.insert(fmt.end(), spec.extra.begin(), spec.extra.end());
    }
    // Pads with zeros or cuts to the size announced below, so header and contents agree: 14 drops
    // the bits field.
    fmt.resize(spec.fmtSize, 0);

    std::vector<std::uint8_t> body(spec.form.begin(), spec.form.end());
    body.insert(body.end(), {'f', 'm', 't', ' '});
    PutLe(body, spec.fmtSize, 4);
    body.insert(body.end(), fmt.begin(), fmt.end());
    // RIFF chunks start on even offsets; the pad byte is not counted in the chunk's size.
    if (spec.fmtSize & 1)
        body.push_back(0);
    if (spec.withData) {
        body.insert(body.end(), {'d', 'a', 't', 'a'});
        PutLe(body, static_cast<std::uint32_t>(data.size()), 4);
        body.insert(body.end(), data.begin(), data.end());
    }
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    // The size leaves out "RIFF" and itself: the default file announces 11060 and is 11068 bytes
    // long.
    PutLe(file, static_cast<std::uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace testsupport
