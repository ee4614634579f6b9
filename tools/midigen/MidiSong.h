// Small Standard MIDI files of our own: a melody of quarter notes at 120
// beats a minute (half a second each) on a piano, with a bass note under
// every other one, in one track (format 0).
#pragma once

#include <string>
#include <vector>

namespace midigen {

// nNotes quarter notes from a fixed tune, repeated as needed.
std::vector<unsigned char> MakeSong(int nNotes);
bool WriteSong(const std::string& path, int nNotes);

} // namespace midigen
