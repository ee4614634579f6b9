#include "platform/capture/AviWriter.h"

#include "platform/fs/Path.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace platform::capture {

AviWriter::~AviWriter()
{
    Close();
}

bool AviWriter::Open(const std::string& path)
{
    Close();
    const std::string native = platform::fs::ToNativePath(path.c_str());
    AVFormatContext* context = nullptr;
    if (avformat_alloc_output_context2(&context, nullptr, "avi", native.c_str()) < 0 || !context)
        return false;
    if (avio_open(&context->pb, native.c_str(), AVIO_FLAG_WRITE) < 0) {
        avformat_free_context(context);
        return false;
    }
    m_pContext = context;
    m_bHeaderWritten = false;
    m_nNextFrame = 0;
    return true;
}

bool AviWriter::SetFormat(int width, int height, int framesPerSecond)
{
    if (!m_pContext || m_bHeaderWritten || width <= 0 || height <= 0 || width % 4 != 0 || framesPerSecond <= 0)
        return false;
    AVStream* stream = avformat_new_stream(m_pContext, nullptr);
    if (!stream)
        return false;
    AVCodecParameters* format = stream->codecpar;
    format->codec_type = AVMEDIA_TYPE_VIDEO;
    format->codec_id = AV_CODEC_ID_RAWVIDEO;
    // Tag 0 is the uncompressed DIB.
    format->codec_tag = 0;
    format->format = AV_PIX_FMT_BGR24;
    format->bits_per_coded_sample = 24;
    format->width = width;
    format->height = height;
    stream->time_base = AVRational{1, framesPerSecond};
    stream->avg_frame_rate = AVRational{framesPerSecond, 1};
    stream->r_frame_rate = stream->avg_frame_rate;
    // Our rows come bottom-up, as a DIB with a positive height keeps them.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    const int result = avformat_write_header(m_pContext, &options);
    av_dict_free(&options);
    if (result < 0)
        return false;
    m_bHeaderWritten = true;
    m_nFrameBytes = std::size_t(width) * 3 * std::size_t(height);
    return true;
}

bool AviWriter::WriteFrame(const std::uint8_t* pixels, std::size_t size)
{
    if (!m_bHeaderWritten || !pixels || size != m_nFrameBytes)
        return false;
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return false;
    bool written = false;
    if (av_new_packet(packet, int(size)) == 0) {
        std::copy(pixels, pixels + size, packet->data);
        packet->stream_index = 0;
        packet->pts = packet->dts = m_nNextFrame;
        packet->duration = 1;
        packet->flags |= AV_PKT_FLAG_KEY;
        written = av_write_frame(m_pContext, packet) >= 0 && m_pContext->pb->error == 0;
        if (written)
            ++m_nNextFrame;
    }
    av_packet_free(&packet);
    return written;
}

void AviWriter::Close()
{
    if (!m_pContext)
        return;
    if (m_bHeaderWritten)
        av_write_trailer(m_pContext);
    avio_closep(&m_pContext->pb);
    avformat_free_context(m_pContext);
    m_pContext = nullptr;
    m_bHeaderWritten = false;
}

} // namespace platform::capture
