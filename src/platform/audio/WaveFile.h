// Reading WAV files.
//
// Offers: checking a file's RIFF structure (form type "WAVE", a "fmt "
// chunk of at least 16 bytes, a "data" chunk inside the form), its format
// record with the extra bytes a non-PCM format declares, the size of its
// data chunk, and its samples decoded by libsndfile into 16-bit PCM (PCM,
// IEEE float, ADPCM and the other encodings libsndfile reads), mono or
// stereo.
// Does not offer: writing, streaming, or more than two channels.
#pragma once

#include "platform/audio/DirectSound.h"

#include <string>
#include <vector>

namespace platform::audio {

class WaveFile {
public:
    // false when the file is missing, no file to read (a folder, a pipe,
    // one too large: said, see ReadFile.h) or its chunks are not as above.
    bool Open(const std::string& nativePath);
    // Why the last Open could not read the file; empty when it read it.
    const std::string& GetReadFailure() const { return m_strReadFailure; }
    // Whether the reader has said why the last Open could not read the file
    // (what stands there, its size), so that its caller adds no line.
    bool WasRefusalSaid() const { return m_bRefusalSaid; }

    // 18 bytes plus cbSize extra bytes; cbSize is 0 for PCM.
    const std::vector<BYTE>& GetFormatRecord() const { return m_format; }
    const WAVEFORMATEX* GetFormat() const;
    DWORD GetDataSize() const { return m_dwDataSize; }

    // Every sample as 16-bit PCM, and the format that describes it, decoded
    // from the bytes Open read: the file is read once.
    bool ReadPcm16(std::vector<BYTE>* pSamples, WAVEFORMATEX* pFormat) const;

private:
    bool ReadChunks(const std::vector<BYTE>& bytes);
    bool ReadFormat(const BYTE* pChunk, DWORD dwSize);

    std::string m_bytes;
    std::string m_strReadFailure;
    bool m_bRefusalSaid = false;
    std::vector<BYTE> m_format;
    DWORD m_dwDataSize = 0;
};

} // namespace platform::audio
