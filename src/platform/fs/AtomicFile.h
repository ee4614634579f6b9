// The one way the program saves a file. Every save keeps these rules:
// - whole or not at all: the bytes go to a temporary file beside the target,
//   which is flushed and then renamed over it, so a crash or a full disk never
//   leaves a half-written file, and a failed save leaves no temporary behind;
// - a file the user may not write is never replaced: renaming over it would
//   succeed in a folder the user may write, and its content would be gone;
// - a replaced file keeps its permission bits (a 600 file stays 600);
// - a symbolic link stays a link: the file it names is the one replaced,
//   its temporary beside it, and a link that names no file yet creates it;
// - a named pipe, a device or a socket is never replaced by a plain file:
//   its save is refused, and says what the file is;
// - a temporary that a killed run left beside the file is removed by the
//   next save of that file, and said (SetLeftoverTemporarySink);
// - the temporary's name is never longer than the file's own can be;
// - every failure leaves its reason for LastWriteError, for the caller to
//   name the file and the reason to the user.
#pragma once

#include <functional>
#include <string>

namespace platform {

// createFolders makes the missing folders of path first.
bool WriteFileAtomically(const std::string& path, const std::string& bytes,
                         bool createFolders = false);

enum class ReplaceResult { kReplaced, kNotCreated, kNotWritten };

// The same, telling a file that could not be begun (a missing or unwritable
// folder, a write-protected file) from one that could not be written (a full
// disk). Without syncToDisk the data is not waited for: for a file rewritten
// very often, where a power cut may cost its newest version but a failed
// write still never costs the old one.
ReplaceResult ReplaceFile(const std::string& path, const std::string& bytes, bool syncToDisk);

// Adds bytes to the end of an existing file. A write that fails part way
// cuts the file back to its old length, so it never ends in half a record.
// False when the file is not there, is a named pipe or a device, or could
// not be written.
bool AppendToFile(const std::string& path, const std::string& bytes);

// Why a file that is there is no file a save may replace ("" when it is
// one, or is not there): a plain file put in place of a named pipe or a
// device would end what it is (as root, the machine's own /dev/null). A
// folder fails in the rename, which says so itself.
std::string SpecialFileReason(const std::string& path);

// False when path names an existing file this process may not write, which
// a save therefore leaves as it is. True for a file that does not exist.
bool MayReplaceFile(const std::string& path);

// A file written over time, as a stream, that replaces the file it is named
// for only once it is whole, by the same rules as every save: its bytes go
// to a temporary file beside the file a save would replace (through links),
// which Commit renames over it with that file's permission bits; Abandon
// removes it, and the file that stood there stays as it was.
class PendingReplacement {
public:
    PendingReplacement() = default;
    ~PendingReplacement() { Abandon(); }
    PendingReplacement(const PendingReplacement&) = delete;
    PendingReplacement& operator=(const PendingReplacement&) = delete;

    // False, with the reason for LastWriteError, for a file the user may not
    // write or a chain of links that does not end. The temporary is not made
    // here: its writer creates it.
    bool Begin(const std::string& path);
    const std::string& TemporaryPath() const { return m_strTemporary; }
    // Whether a file stood where the stream goes when it began.
    bool ReplacesAFile() const { return m_bExisted; }
    // False, with the reason, when the temporary could not be made durable
    // or put in place; it is then removed.
    bool Commit(bool syncToDisk);
    void Abandon();

private:
    std::string m_strTarget;
    std::string m_strTemporary;
    bool m_bExisted = false;
    unsigned m_mode = 0;
};

// Why the last write of this thread that failed did ("No space left on
// device", "the file is write-protected"); empty when none has.
std::string LastWriteError();

// Where the removal of a temporary left by an earlier run is told (the
// program's log); null tells nobody.
void SetLeftoverTemporarySink(std::function<void(const std::string&)> sink);

// Test seam: from now on every write fails with nError (ENOSPC stands in for
// a full disk) once its file is open, as a real disk would fail it; 0 ends
// that. Tests use it where no small file system can be mounted.
void FailWritesForTesting(int nError);

} // namespace platform
