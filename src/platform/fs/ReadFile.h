// The one way the program reads a file. Every read keeps these rules:
// - only a regular file is read: a folder, a named pipe (fifo), a device or
//   a socket is refused before it is opened for reading, so nothing waits on
//   a pipe that no one writes, nor reads a device that never ends;
// - each kind of file has a size no file of that kind comes near; a larger
//   one is damage (or not the file it is named as) and is refused unread;
// - a refused file is said, with the file and what it is, to the sink set
//   with SetRefusedFileSink, and its reason is given to the caller, who goes
//   on without the file as it goes on without a missing one;
// - what the system keeps from being read is a refusal too: a loop of
//   symbolic links, a file the user may not read; and so is an empty file
//   of a kind no file of which is empty, and a picture whose header says
//   more pixels than the largest texture (ImageDecoder.h), whoever reads it;
// - a missing file is no refusal: the caller is given the system's reason
//   and says it in its own words, if at all;
// - a caller that says a refusal itself, with the reason it is given, holds
//   a CallerSaysRefusals while it reads: the refusal is then said once.
// Offers: the whole bytes of a file; an open descriptor of a regular file,
// for readers that map a file or read it as a stream.
// Does not offer: partial reads, writing (see AtomicFile.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform::fs {

// What a file is read as; its size limit goes with it (MaxFileBytes).
enum class FileKind {
    kSettings,  // the settings store
    kXml,       // every XML file: scenario, scenes, missions, controls, ...
    kMesh,      // X files
    kPicture,   // textures, bitmaps, every picture
    kSound,     // wave files
    kMusic,     // MIDI songs
    kShader,    // effect and shader text
    kTerrain,   // terrain height and data files, mapped
    kRecording, // the message archive, mapped
    kOther,     // any file kept or copied as it is
};

// Past this a file of the kind is refused unread.
std::uint64_t MaxFileBytes(FileKind kind);
// "an XML file", "a picture": what the refusal of a too large file calls it.
const char* KindName(FileKind kind);

// What a file of this type is when it is not a regular file: "it is a
// folder, not a regular file", "it is a named pipe (fifo), not a regular
// file", ...; "" for a regular file. mode as stat gives it.
std::string NotRegularReason(unsigned mode);

// Why the file may not be read as kind (what it is, its size, a loop of
// links, no permission, or the pixels the last read of a picture found in
// its header), "" when it may be or is not there at all. Nothing is opened
// and nothing said.
std::string RefusalReason(const std::string& nativePath, FileKind kind);

// Whether anything stands at the program path, even what cannot be read or
// followed (a loop of links): only a file that is not there may be made.
bool IsFileThere(const std::string& programPath);

// Whether the file, named as the program names files, is refused as kind
// for what it is (RefusalReason): a read of it has said so, and a caller
// that only learnt that the read failed adds no line of its own.
bool IsRefused(const std::string& programPath, FileKind kind);

// The file opened for reading (close it with ::close), or -1: *pReason then
// says why (what the file is, its size, or the system's reason), and a
// refusal of what the file is has been said. Never waits: a named pipe is
// refused before it is opened, and a file that became one meanwhile is
// opened without waiting for a writer and refused.
// bAlsoWrite opens it for writing too (a file mapped and edited in place).
// *pSaid, when given, tells whether the refusal has been said.
int OpenForReading(const std::string& nativePath, FileKind kind, std::string* pReason, bool bAlsoWrite = false,
                   bool* pSaid = nullptr);

// The whole file named as the program names files (backslashes, any case).
// False, with the reason in *pReason when given, for a file that is refused
// (said, as OpenForReading says it), missing or unreadable.
bool ReadWholeFile(const std::string& programPath, std::string* pBytes, FileKind kind,
                   std::string* pReason = nullptr, bool* pSaid = nullptr);
// The same for a path of this system, taken as it is.
bool ReadNativeFile(const std::string& nativePath, std::string* pBytes, FileKind kind,
                    std::string* pReason = nullptr, bool* pSaid = nullptr);

// While one is held on a thread, the reads of that thread say no refusal:
// their caller says it, with the reason it is given, so that the user reads
// it once (in a box, or in the caller's own line).
class CallerSaysRefusals {
public:
    CallerSaysRefusals();
    ~CallerSaysRefusals();
    CallerSaysRefusals(const CallerSaysRefusals&) = delete;
    CallerSaysRefusals& operator=(const CallerSaysRefusals&) = delete;
};

// Where refusals are said: the file as the system names it and the reason.
// Null says them nowhere. Any thread may refuse a file.
void SetRefusedFileSink(std::function<void(const std::string& file, const std::string& reason)> sink);
// Says a refusal made outside the reader (a file left out of a listing) the
// same way.
void SayRefusedFile(const std::string& nativePath, const std::string& reason);

} // namespace platform::fs
