/*
 * Builds a one-track MIDI file in memory and writes it to disk. MakeSong first collects the
 * track's events in a buffer, and only then writes the file header and the track's chunk header,
 * since the latter needs the finished track's length in bytes. The Put helpers append to the
 * vector they are given, so the order of calls is the order of bytes in the file. WriteSong stores
 * the result and reports whether it all arrived.
 */
#include "MidiSong.h"

#include <cstdio>

namespace midigen {
namespace {

// Goes into the header as a single byte with a zero high byte before it, so it must stay below
// 256.
constexpr int kTicksPerQuarter = 96;
// A calm tune in C major, MIDI note numbers.
constexpr unsigned char kTune[] = {60, 64, 67, 72, 71, 67, 64, 62, 60, 65, 69, 72, 71, 67, 62, 60};

void Put32(std::vector<unsigned char>& out, unsigned value)
{
    // MIDI files store numbers with the highest byte first, whatever the machine's own order.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// A variable-length delta time.
void PutDelta(std::vector<unsigned char>& out, unsigned value)
{
    // Seven bits go into each byte, lowest group first, and are then sent in reverse with the top
    // bit set on all but the last. 200 splits into 0x48 and 1 and goes out as 0x81 0x48; a quarter
    // note's 96 fits in one byte. Four groups hold 28 bits, and higher bits are dropped.
    unsigned char bytes[4];
    int count = 0;
    do {
        bytes[count++] = static_cast<unsigned char>(value & 0x7F);
        value >>= 7;
    } while (value && count < 4);
    while (count > 1)
        out.push_back(static_cast<unsigned char>(bytes[--count] | 0x80));
    out.push_back(bytes[0]);
}

void PutEvent(std::vector<unsigned char>& track, unsigned delta, unsigned char status, unsigned char a,
              unsigned char b)
{
    PutDelta(track, delta);
    track.push_back(status);
    track.push_back(a);
    track.push_back(b);
}

} // namespace

std::vector<unsigned char> MakeSong(int nNotes)
{
    std::vector<unsigned char> track;
    // Tempo: 500000 microseconds a quarter note.
    const unsigned char tempo[] = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    track.insert(track.end(), tempo, tempo + sizeof tempo);
    // Program change: piano on channel 0, acoustic bass on channel 1.
    const unsigned char programs[] = {0x00, 0xC0, 0x00, 0x00, 0xC1, 0x20};
    track.insert(track.end(), programs, programs + sizeof programs);
    // Each turn moves time on by one quarter note, through the delta of the melody's note-off. The
    // bass events have delta 0, so the bass starts and stops together with the melody. With nNotes
    // zero or negative the track holds just its setup and end events.
    for (int i = 0; i < nNotes; ++i) {
        const unsigned char note = kTune[i % sizeof kTune];
        const bool bBass = i % 2 == 0;
        PutEvent(track, 0, 0x90, note, 120);
        if (bBass)
            PutEvent(track, 0, 0x91, static_cast<unsigned char>(note - 24), 110);
        PutEvent(track, kTicksPerQuarter, 0x80, note, 0);
        if (bBass)
            PutEvent(track, 0, 0x81, static_cast<unsigned char>(note - 24), 0);
    }
    const unsigned char end[] = {0x00, 0xFF, 0x2F, 0x00};
    track.insert(track.end(), end, end + sizeof end);

    std::vector<unsigned char> file = {'M', 'T', 'h', 'd'};
    Put32(file, 6);
    const unsigned char header[] = {0, 0, 0, 1, 0, kTicksPerQuarter};
    file.insert(file.end(), header, header + sizeof header);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The length counts the track's events without the eight bytes of its chunk header. Sixteen
    // notes give 7 + 6 + 192 + 4 = 209.
    Put32(file, static_cast<unsigned>(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

bool WriteSong(const std::string& path, int nNotes)
{
    const std::vector<unsigned char> song = MakeSong(nNotes);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool bWritten = std::fwrite(song.data(), 1, song.size(), file) == song.size();
    // fclose comes first so that the file is closed even after a short write; its result matters
    // too, as buffered bytes may fail to reach the disk only then.
    return std::fclose(file) == 0 && bWritten;
}

} // namespace midigen
