#include "platform/capture/AviWriter.h"

#include "platform/fs/AtomicFile.h"
#include "platform/fs/Path.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace platform::capture {

namespace {

std::string ErrorText(int result)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    return text;
}

} // namespace

AviWriter::~AviWriter()
{
    Close();
}

bool AviWriter::Open(const std::string& path)
{
    Close();
    m_strPath = path;
    m_strError.clear();
    m_bFailed = false;
    // Refused as every save of the program refuses, in the same words.
    if (!m_replacement.Begin(platform::fs::ToNativePath(path.c_str())))
        return Fail(platform::LastWriteError());
    const std::string& temporary = m_replacement.TemporaryPath();
    AVFormatContext* context = nullptr;
    int result = avformat_alloc_output_context2(&context, nullptr, "avi", temporary.c_str());
    if (result < 0 || !context) {
        m_replacement.Abandon();
        return Fail(ErrorText(result < 0 ? result : AVERROR(ENOMEM)));
    }
    result = avio_open(&context->pb, temporary.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) {
        avformat_free_context(context);
        m_replacement.Abandon();
        return Fail(ErrorText(result));
    }
    m_pContext = context;
    m_pStream = nullptr;
    m_bHeaderWritten = false;
    m_nNextFrame = 0;
    return true;
}

bool AviWriter::CreateStream()
{
    if (!m_pContext || m_pStream)
        return false;
    m_pStream = avformat_new_stream(m_pContext, nullptr);
    return m_pStream != nullptr;
}

bool AviWriter::SetFormat(int width, int height, int framesPerSecond)
{
    if (!m_pStream || m_bHeaderWritten || width <= 0 || height <= 0 || width % 4 != 0 || framesPerSecond <= 0)
        return false;
    AVStream* stream = m_pStream;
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
        return Fail("the frame does not fit the video's format");
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return Fail(ErrorText(AVERROR(ENOMEM)));
    const int made = av_new_packet(packet, int(size));
    bool written = made >= 0 || Fail(ErrorText(made));
    if (written) {
        std::copy(pixels, pixels + size, packet->data);
        packet->stream_index = 0;
        packet->pts = packet->dts = m_nNextFrame;
        packet->duration = 1;
        packet->flags |= AV_PKT_FLAG_KEY;
        written = Succeeded(av_write_frame(m_pContext, packet));
        if (written)
            ++m_nNextFrame;
    }
    av_packet_free(&packet);
    return written;
}

bool AviWriter::Close()
{
    if (!m_pContext)
        return true;
    const bool bFailedBefore = m_bFailed;
    const bool bHasVideo = m_bHeaderWritten;
    if (m_bHeaderWritten)
        Succeeded(av_write_trailer(m_pContext));
    // Closing writes out what the buffer still holds.
    const int closed = avio_closep(&m_pContext->pb);
    if (closed < 0 && !m_bFailed)
        Fail(ErrorText(closed));
    avformat_free_context(m_pContext);
    m_pContext = nullptr;
    m_pStream = nullptr;
    m_bHeaderWritten = false;
    // A video is finished only with its format and index: a file without
    // them would stand in place of one that played.
    if (m_bFailed || !bHasVideo)
        m_replacement.Abandon();
    else if (!m_replacement.Commit(true))
        Fail(platform::LastWriteError());
    return bFailedBefore || !m_bFailed;
}

bool AviWriter::Fail(const std::string& reason)
{
    // The first failure is the cause; what follows from it says less.
    if (!m_bFailed)
        m_strError = reason;
    m_bFailed = true;
    return false;
}

bool AviWriter::Succeeded(int result)
{
    if (result >= 0)
        result = m_pContext->pb->error;
    return result >= 0 || Fail(ErrorText(result));
}

} // namespace platform::capture
