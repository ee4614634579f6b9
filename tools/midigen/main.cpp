// Writes the demo's background music: midigen <output.mid>
#include "MidiSong.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: midigen <output.mid>\n");
        return 2;
    }
    // Sixteen notes: eight seconds before it repeats.
    if (!midigen::WriteSong(argv[1], 16)) {
        std::fprintf(stderr, "midigen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
