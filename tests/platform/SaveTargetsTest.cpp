// Where a save lands that is no ordinary file: a named pipe or a device is
// refused for what it is and never replaced by a plain file; a file of the
// longest name the file system takes is saved like any other; a temporary
// that a killed run left beside the file is removed by the next save and
// said. Every way the program saves goes the same path: a whole file, a file
// rewritten often, a stream (a recording) and a video.
#include "platform/capture/AviWriter.h"
#include "platform/fs/AtomicFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Way {
    const char* name;
    // False, with the reason in *pReason, when the save was refused or failed.
    bool (*save)(const std::string& path, std::string* pReason);
};

bool SaveWhole(const std::string& path, std::string* pReason)
{
    const bool saved = platform::WriteFileAtomically(path, "new bytes");
    *pReason = platform::LastWriteError();
    return saved;
}

bool SaveOften(const std::string& path, std::string* pReason)
{
    const bool saved = platform::ReplaceFile(path, "new bytes", false) == platform::ReplaceResult::kReplaced;
    *pReason = platform::LastWriteError();
    return saved;
}

// As a recording streams its records into its temporary.
bool SaveStream(const std::string& path, std::string* pReason)
{
    platform::PendingReplacement replacement;
    if (!replacement.Begin(path)) {
        *pReason = platform::LastWriteError();
        return false;
    }
    std::FILE* file = std::fopen(replacement.TemporaryPath().c_str(), "wb");
    if (!file) {
        *pReason = std::strerror(errno);
        return false;
    }
    const bool written = std::fputs("new bytes", file) >= 0;
    std::fclose(file);
    const bool saved = written && replacement.Commit(true);
    *pReason = platform::LastWriteError();
    return saved;
}

bool SaveVideo(const std::string& path, std::string* pReason)
{
    platform::capture::AviWriter writer;
    const std::vector<std::uint8_t> frame(8 * 3 * 4, 0x40);
    const bool saved = writer.Open(path) && writer.CreateStream() && writer.SetFormat(8, 4, 10)
                       && writer.WriteFrame(frame.data(), frame.size()) && writer.Close();
    *pReason = writer.GetError();
    return saved;
}

// As the log adds its lines to its file.
bool SaveAppended(const std::string& path, std::string* pReason)
{
    const bool saved = platform::AppendToFile(path, "new bytes");
    *pReason = platform::LastWriteError();
    return saved;
}

const Way kWays[] = {
    {"a whole file", SaveWhole},
    {"a file rewritten often", SaveOften},
    {"a recording", SaveStream},
    {"a video", SaveVideo},
};

std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class SaveTargetsTest : public testing::Test {
protected:
    // A folder of its own for each way and case: a leftover is looked for
    // once per file and run.
    fs::path CaseFolder(const Way& way, const char* pszCase)
    {
        const fs::path folder = m_folder.Path() / pszCase / way.name;
        fs::create_directories(folder);
        return folder;
    }

    testsupport::TempFolder m_folder;
};

TEST_F(SaveTargetsTest, aNamedPipeOrADeviceIsRefusedForWhatItIsAndStaysWhatItWas)
{
    struct Special {
        const char* name;
        // False, with why, where it cannot be made here.
        bool (*make)(const std::string& path);
        const char* reason;
        bool (*stillIs)(const fs::path& path);
    };
    const Special specials[] = {
        {"named pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; },
         "it is a named pipe (fifo), not a regular file", [](const fs::path& p) { return fs::is_fifo(p); }},
        // A copy of the null device: the machine's own is never touched.
        {"device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         "it is a device, not a regular file", [](const fs::path& p) { return fs::is_character_file(p); }},
    };
    std::vector<Way> ways(std::begin(kWays), std::end(kWays));
    // Never replaces, but a named pipe without a reader would hold it for ever.
    ways.push_back({"an appended line", SaveAppended});
    for (const Special& special : specials) {
        if (std::string(special.name) == "device" && ::geteuid() != 0) {
            std::printf("[ SKIPPED  ] the device rows: only root may make a device node\n");
            continue;
        }
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + " onto a " + special.name);
            const fs::path file = CaseFolder(way, special.name) / "capture.avi";
            if (!special.make(file.string()) && errno == EPERM) {
                std::printf("[ SKIPPED  ] the %s rows: this system may not make one here\n", special.name);
                break;
            }
            ASSERT_TRUE(fs::exists(fs::symlink_status(file))) << std::strerror(errno);
            std::string reason;
            EXPECT_FALSE(way.save(file.string(), &reason));
            EXPECT_EQ(special.reason, reason);
            EXPECT_TRUE(special.stillIs(file)) << "replaced by a plain file";
            EXPECT_EQ(std::set<std::string>{"capture.avi"}, Listing(file.parent_path())) << "nothing beside it";
        }
    }
}

TEST_F(SaveTargetsTest, aFileOfTheLongestNameIsSavedAndNoTemporaryIsLeft)
{
    const long longest = ::pathconf(m_folder.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 4);
    const std::string name = std::string(std::size_t(longest) - 4, 'n') + ".avi";
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        const fs::path file = CaseFolder(way, "longest") / name;
        std::ofstream(file) << "old bytes";
        std::string reason;
        EXPECT_TRUE(way.save(file.string(), &reason)) << reason;
        EXPECT_NE("old bytes", testsupport::ReadFileBytes(file.string()));
        EXPECT_EQ(std::set<std::string>{name}, Listing(file.parent_path()));
    }
}

// A run killed while it writes (a capture, a recording) leaves its
// temporary; the next save of that file removes it and says so, and a
// temporary of a run still going is left to it.
TEST_F(SaveTargetsTest, aTemporaryOfAKilledRunIsRemovedByTheNextSaveAndSaid)
{
    std::vector<std::string> told;
    platform::SetLeftoverTemporarySink([&told](const std::string& line) { told.push_back(line); });
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        const fs::path folder = CaseFolder(way, "killed");
        const fs::path file = folder / "rec.evt";
        std::ofstream(file) << "old bytes";
        // A temporary of a run still going (the one that started this
        // test) is one it may be writing: kept.
        const fs::path ours = folder / ("rec.evt.tmp" + std::to_string(::getppid()));
        const pid_t writer = ::fork();
        ASSERT_NE(-1, writer);
        if (writer == 0) {
            platform::PendingReplacement replacement;
            if (replacement.Begin(file.string())) {
                std::FILE* stream = std::fopen(replacement.TemporaryPath().c_str(), "wb");
                if (stream) {
                    std::fputs("half a recording", stream);
                    std::fflush(stream);
                }
            }
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(writer, ::waitpid(writer, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status));
        const fs::path leftover = folder / ("rec.evt.tmp" + std::to_string(writer));
        ASSERT_TRUE(fs::exists(leftover)) << "the killed run left its temporary";
        EXPECT_EQ("old bytes", testsupport::ReadFileBytes(file.string()));
        std::ofstream(ours) << "not a leftover";

        told.clear();
        std::string reason;
        EXPECT_TRUE(way.save(file.string(), &reason)) << reason;
        EXPECT_EQ((std::set<std::string>{"rec.evt", ours.filename().string()}), Listing(folder));
        ASSERT_EQ(1u, told.size());
        EXPECT_NE(std::string::npos, told[0].find(leftover.string())) << told[0];
        EXPECT_NE(std::string::npos, told[0].find("earlier run")) << told[0];
    }
    platform::SetLeftoverTemporarySink(nullptr);
}

} // namespace
