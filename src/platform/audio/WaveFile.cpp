#include "platform/audio/WaveFile.h"

#include "platform/fs/ReadFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <cstdio>

namespace platform::audio {
namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr DWORD kPcmRecordSize = 16;

DWORD ReadDword(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24; }
WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

// The file's bytes, as libsndfile reads a file.
struct MemoryStream {
    const std::string& bytes;
    sf_count_t at;
};

MemoryStream& StreamOf(void* user) { return *static_cast<MemoryStream*>(user); }

SF_VIRTUAL_IO MemoryIo()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) { return sf_count_t(StreamOf(user).bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* user) {
        MemoryStream& s = StreamOf(user);
        const sf_count_t size = sf_count_t(s.bytes.size());
        const sf_count_t from = whence == SEEK_CUR ? s.at : whence == SEEK_END ? size : 0;
        s.at = std::clamp<sf_count_t>(from + offset, 0, size);
        return s.at;
    };
    io.read = [](void* into, sf_count_t count, void* user) {
        MemoryStream& s = StreamOf(user);
        const sf_count_t n = std::min<sf_count_t>(count, sf_count_t(s.bytes.size()) - s.at);
        std::memcpy(into, s.bytes.data() + s.at, std::size_t(n));
        s.at += n;
        return n;
    };
    io.write = [](const void*, sf_count_t, void*) { return sf_count_t(0); };
    io.tell = [](void* user) { return StreamOf(user).at; };
    return io;
}

} // namespace

bool WaveFile::Open(const std::string& nativePath)
{
    m_format.clear();
    m_dwDataSize = 0;
    m_strReadFailure.clear();
    m_bRefusalSaid = false;
    if (!fs::ReadNativeFile(nativePath, &m_bytes, fs::FileKind::kSound, &m_strReadFailure, &m_bRefusalSaid))
        return false;
    const std::vector<BYTE> bytes(m_bytes.begin(), m_bytes.end());
    if (!ReadChunks(bytes)) {
        m_format.clear();
        return false;
    }
    return true;
}

const WAVEFORMATEX* WaveFile::GetFormat() const
{
    return m_format.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(m_format.data());
}

bool WaveFile::ReadChunks(const std::vector<BYTE>& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0
        || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    // The form ends where its size says, or at the end of a truncated file.
    std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t{8} + ReadDword(bytes.data() + 4));
    bool haveData = false;
    for (std::size_t at = 12; at + kChunkHeaderSize <= end;) {
        const BYTE* chunk = bytes.data() + at;
        const DWORD size = ReadDword(chunk + 4);
        if (size > end - at - kChunkHeaderSize)
            return false; // a chunk that runs past the form
        if (std::memcmp(chunk, "fmt ", 4) == 0 && m_format.empty()) {
            if (!ReadFormat(chunk + kChunkHeaderSize, size))
                return false;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            m_dwDataSize = size;
            haveData = true;
        }
        at += kChunkHeaderSize + size + (size & 1);
    }
    return !m_format.empty() && haveData;
}

bool WaveFile::ReadFormat(const BYTE* pChunk, DWORD dwSize)
{
    if (dwSize < kPcmRecordSize)
        return false;
    WORD extra = 0;
    if (ReadWord(pChunk) != WAVE_FORMAT_PCM && dwSize >= kPcmRecordSize + 2) {
        extra = ReadWord(pChunk + kPcmRecordSize);
        // The extra bytes must be in the chunk; a 16-byte chunk has none.
        if (extra > dwSize - kPcmRecordSize - 2)
            return false;
    }
    m_format.assign(sizeof(WAVEFORMATEX) + extra, 0);
    std::memcpy(m_format.data(), pChunk, kPcmRecordSize);
    m_format[16] = static_cast<BYTE>(extra);
    m_format[17] = static_cast<BYTE>(extra >> 8);
    std::memcpy(m_format.data() + sizeof(WAVEFORMATEX), pChunk + kPcmRecordSize + 2, extra);
    return true;
}

bool WaveFile::ReadPcm16(std::vector<BYTE>* pSamples, WAVEFORMATEX* pFormat) const
{
    SF_INFO info{};
    MemoryStream stream{m_bytes, 0};
    SF_VIRTUAL_IO io = MemoryIo();
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &stream);
    if (!file)
        return false;
    bool ok = (info.channels == 1 || info.channels == 2) && info.frames > 0
        && info.samplerate > 0 && info.frames < (sf_count_t{1} << 28);
    if (ok) {
        pSamples->assign(static_cast<std::size_t>(info.frames) * info.channels * 2, 0);
        const sf_count_t read =
            sf_readf_short(file, reinterpret_cast<short*>(pSamples->data()), info.frames);
        ok = read > 0;
        pSamples->resize(static_cast<std::size_t>(read) * info.channels * 2);
    }
    sf_close(file);
    if (!ok)
        return false;
    pFormat->wFormatTag = WAVE_FORMAT_PCM;
    pFormat->nChannels = static_cast<WORD>(info.channels);
    pFormat->nSamplesPerSec = static_cast<DWORD>(info.samplerate);
    pFormat->nBlockAlign = static_cast<WORD>(info.channels * 2);
    pFormat->nAvgBytesPerSec = pFormat->nSamplesPerSec * pFormat->nBlockAlign;
    pFormat->wBitsPerSample = 16;
    pFormat->cbSize = 0;
    return true;
}

} // namespace platform::audio
