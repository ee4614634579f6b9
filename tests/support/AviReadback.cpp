/*
 * Reads the first stream of a video file with FFmpeg, counts its packets, checks their key flags
 * and decodes one chosen packet to a picture. ReadAvi does the reading and hands that packet to
 * Decode, which fills the frame of the same result. A file that cannot be opened or has no stream
 * leaves opened false.
 */
#include "support/AviReadback.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <cstring>

namespace testsupport {
namespace {

// The decoder is given this one packet, so it must hold a whole picture. If nothing comes out, or
// the format is not BGR24, the frame stays empty.
void Decode(AVCodecContext* decoder, AVPacket* packet, AviReadback* out)
{
    AVFrame* frame = av_frame_alloc();
    if (avcodec_send_packet(decoder, packet) == 0 && avcodec_receive_frame(decoder, frame) == 0
        && frame->format == AV_PIX_FMT_BGR24) {
        out->frame.resize(std::size_t(frame->width) * 3 * std::size_t(frame->height));
        // Rows in FFmpeg's buffer may be padded, or run upwards with a negative linesize, so they
        // are copied one by one.
        for (int y = 0; y < frame->height; ++y)
            std::memcpy(&out->frame[std::size_t(y) * std::size_t(frame->width) * 3],
                        frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0], std::size_t(frame->width) * 3);
    }
    av_frame_free(&frame);
}

} // namespace

AviReadback ReadAvi(const std::string& path, int frameToDecode)
{
    AviReadback out;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return out;
    avformat_find_stream_info(input, nullptr);
    if (input->nb_streams < 1) {
        avformat_close_input(&input);
        return out;
    }
    AVStream* stream = input->streams[0];
    out.opened = true;
    // A zero numerator means the average rate is unknown.
    out.framesPerSecond = av_q2d(stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate);
    out.width = stream->codecpar->width;
    out.height = stream->codecpar->height;
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (decoder) {
        avcodec_parameters_to_context(decoder, stream->codecpar);
        // Freeing also sets the pointer to null; packets are then still counted, but none is
        // decoded.
        if (avcodec_open2(decoder, codec, nullptr) < 0)
            avcodec_free_context(&decoder);
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == 0) {
            if (!(packet->flags & AV_PKT_FLAG_KEY))
                out.allKeyFrames = false;
            if (out.frames == frameToDecode && decoder)
                Decode(decoder, packet, &out);
            ++out.frames;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    return out;
}

} // namespace testsupport
