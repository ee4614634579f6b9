/*
 * Runs path conversion, file reading and file writing against real files in a temporary folder, so
 * the results depend on what the disk holds. The fixture builds the folder and enters it before
 * each test, then goes back afterwards. The first tests turn program paths with backslashes and
 * any case into names on disk, and read through them. The later ones save files by native paths
 * and then look at the disk itself: contents, permission bits, links and leftover temporary files.
 */
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace stdfs = std::filesystem;

// A small data tree with the program's usual mixed-case names, and the
// working directory inside it, as the program runs.
class PathTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = m_folder.Path();
        stdfs::create_directories(m_root / "Models");
        stdfs::create_directories(m_root / "Sounds" / "Engines");
        std::ofstream(m_root / "Models" / "Jeep.smp") << "x";
        std::ofstream(m_root / "Sounds" / "Engines" / "Idle.WAV") << "x";
        // The old working directory must be noted before the change, since TearDown needs it to go
        // back. The working directory belongs to the whole process, so tests that run later would
        // otherwise start in this folder.
        m_previous = stdfs::current_path();
        stdfs::current_path(m_root);
    }
    void TearDown() override
    {
        stdfs::current_path(m_previous);
    }

    testsupport::TempFolder m_folder;
    stdfs::path m_root;
    stdfs::path m_previous;
};

TEST_F(PathTest, programPathsResolveWithoutCase)
{
    // Parts that exist take their spelling from the disk. A part that is not found stays as
    // written, so a new file still lands in the existing folder: models\NewFile.smp gives
    // Models/NewFile.smp. Where nothing matches, only the separators change.
    struct Case {
        const char* program;
        const char* native;
    } cases[] = {
        {"Models\\Jeep.smp", "Models/Jeep.smp"},
        {"MODELS\\jeep.SMP", "Models/Jeep.smp"},
        {".\\Sounds\\engines\\idle.wav", "./Sounds/Engines/Idle.WAV"},
        {"models\\NewFile.smp", "Models/NewFile.smp"},
        {"Missing\\Thing.x", "Missing/Thing.x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.native, platform::fs::ToNativePath(c.program)) << c.program;
}

TEST_F(PathTest, absolutePathsResolveFromTheRoot)
{
    // The path goes to program form and back. The temporary folder's own part must return
    // unchanged, while "models" and "JEEP.smp" are corrected from the disk.
    std::string program = platform::fs::ToProgramPath((m_root / "models" / "JEEP.smp").string());
    EXPECT_EQ((m_root / "Models" / "Jeep.smp").string(), platform::fs::ToNativePath(program));
}

TEST_F(PathTest, existenceAndOpeningGoThroughResolution)
{
    EXPECT_TRUE(platform::fs::FileExists("models\\jeep.smp"));
    EXPECT_FALSE(platform::fs::FileExists("models\\truck.smp"));
    std::string bytes;
    std::string reason;
    // The file holds a single "x", which is no sound; the read is still expected to succeed, as it
    // is about finding the file.
    EXPECT_TRUE(platform::fs::ReadWholeFile("SOUNDS\\ENGINES\\IDLE.wav", &bytes, platform::fs::FileKind::kSound, &reason))
        << reason;
}

TEST_F(PathTest, atomicWriteReplacesWholeOrLeavesTheOldFile)
{
    std::string target = (m_root / "Models" / "Jeep.smp").string();
    ASSERT_TRUE(platform::WriteFileAtomically(target, "new contents"));
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("new contents", text);

    // Without the third argument a missing folder makes the write fail; with true the folder is
    // made first, as "made" is here.
    EXPECT_FALSE(platform::WriteFileAtomically((m_root / "no" / "such" / "f").string(), "x"));
    EXPECT_TRUE(platform::WriteFileAtomically((m_root / "made" / "f").string(), "x", true));
    // The walk comes after the failed write as well as the successful ones, so a temporary file
    // left by either would be found.
    for (const auto& entry : stdfs::recursive_directory_iterator(m_root))
        EXPECT_EQ(std::string::npos, entry.path().string().find(".tmp")) << "no temporary left";
}

// A save through a symbolic link keeps the link and replaces the file it
// names, with that file's permission bits, whichever way the link names it.
TEST_F(PathTest, savesThroughLinksReplaceTheFileTheyNameAndKeepTheLink)
{
    using Writer = bool (*)(const std::string& path, const std::string& bytes);
    // The writers differ in parameters and result, so each is wrapped in a lambda without
    // captures, which converts to the plain function pointer.
    struct Way {
        const char* name;
        Writer write;
        // What the file holds afterwards, "old" being what it held.
        const char* expected;
    };
    const Way ways[] = {
        {"whole file", [](const std::string& p, const std::string& b) { return platform::WriteFileAtomically(p, b); },
         "new"},
        {"replaced unsynced",
         [](const std::string& p, const std::string& b) {
             return platform::ReplaceFile(p, b, false) == platform::ReplaceResult::kReplaced;
         },
         "new"},
        {"appended", [](const std::string& p, const std::string& b) { return platform::AppendToFile(p, b); },
         "oldnew"},
    };
    struct Link {
        const char* name;
        // What the link holds, from the folder "links".
        const char* target;
    };
    // Null stands for the absolute path of the kept file, put in where the link is made. Relative
    // targets count from the folder that holds the link, not from the working directory: from the
    // root, "../kept" would lie outside the tree.
    const Link links[] = {
        {"an absolute link", nullptr},
        {"a relative link", "../kept/settings.xml"},
        {"a link to a link", "chain.xml"},
    };
    stdfs::create_directories(m_root / "links");
    stdfs::create_directories(m_root / "kept");
    const stdfs::path file = m_root / "kept" / "settings.xml";
    // This link is the middle step of the third case: settings.xml leads to chain.xml, which leads
    // to the kept file.
    stdfs::create_symlink("../kept/settings.xml", m_root / "links" / "chain.xml");
    for (const Way& way : ways) {
        for (const Link& link : links) {
            SCOPED_TRACE(std::string(way.name) + " through " + link.name);
            // Each round starts again from "old", so that "oldnew" can only come from a single
            // append.
            std::ofstream(file, std::ios::trunc) << "old";
            // A newly created file commonly gets other bits than 0640, so a replacement that did
            // not copy the old file's bits would show.
            stdfs::permissions(file, stdfs::perms(0640));
            const stdfs::path named = m_root / "links" / "settings.xml";
            // This removes the link of the round before, not the file it names, because
            // create_symlink fails on a name already taken. In the first round there is nothing to
            // remove, which is no error.
            stdfs::remove(named);
            stdfs::create_symlink(link.target ? stdfs::path(link.target) : file, named);
            EXPECT_TRUE(way.write(named.string(), "new")) << platform::LastWriteError();
            // Renaming a new file onto the path as given would put an ordinary file in the link's
            // place, so the writer has to find the final target first.
            EXPECT_TRUE(stdfs::is_symlink(named));
            EXPECT_EQ(way.expected, testsupport::ReadFileBytes(file.string()));
            EXPECT_EQ(stdfs::perms(0640), stdfs::status(file).permissions() & stdfs::perms::mask);
        }
    }
    for (const auto& entry : stdfs::recursive_directory_iterator(m_root))
        EXPECT_EQ(std::string::npos, entry.path().string().find(".tmp")) << "no temporary left";

    // A link whose file is not there yet makes it; a loop of links names no
    // file, and is said so, the links kept.
    const stdfs::path dangling = m_root / "links" / "new.xml";
    stdfs::create_symlink("../kept/new.xml", dangling);
    EXPECT_TRUE(platform::WriteFileAtomically(dangling.string(), "made"));
    EXPECT_TRUE(stdfs::is_symlink(dangling));
    EXPECT_EQ("made", testsupport::ReadFileBytes((m_root / "kept" / "new.xml").string()));
    // Links may be made before their targets exist, which is what allows the two to name each
    // other.
    stdfs::create_symlink("loop-b", m_root / "links" / "loop-a");
    stdfs::create_symlink("loop-a", m_root / "links" / "loop-b");
    EXPECT_FALSE(platform::WriteFileAtomically((m_root / "links" / "loop-a").string(), "x"));
    // This is the system's wording for ELOOP. It is read straight after the failed write, before
    // another write could change it.
    EXPECT_EQ("Too many levels of symbolic links", platform::LastWriteError());
    EXPECT_TRUE(stdfs::is_symlink(m_root / "links" / "loop-a"));
}

} // namespace
