// Reads a video file back with FFmpeg's own demuxer and decoder, so the
// files the program writes are checked by a reader that is not ours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct AviReadback {
    bool opened = false;
    double framesPerSecond = 0;
    int width = 0;
    int height = 0;
    int frames = 0;
    bool allKeyFrames = true;
    // The frame asked for, decoded to rows of blue, green, red, top row first.
    std::vector<std::uint8_t> frame;
};

AviReadback ReadAvi(const std::string& path, int frameToDecode);

} // namespace testsupport
