// A file's name read from a file that the code page cannot hold is said
// once, and then names no file: every way the program reads or writes a file
// refuses it with the reason, even where a file stands under the form the
// program holds it in, and writing the name back gives the user's own text.
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/fs/RefusedNames.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace refusednames {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kReason = "its name holds <U+4E94>, a character the program's code page (Windows-1252) does not have";

class RefusedNamesTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::fs::SetRefusedFileSink(
            [this](const std::string& file, const std::string& reason) { m_said.push_back(file + ": " + reason); });
    }
    void TearDown() override { platform::fs::SetRefusedFileSink(nullptr); }

    testsupport::TempFolder m_folder;
    std::vector<std::string> m_said;
};

TEST_F(RefusedNamesTest, aNameHeldIsTakenAsItIsAndSaysNothing)
{
    EXPECT_EQ("Models\\Jeep.x", platform::fs::ReadFileName("Models\\Jeep.x"));
    EXPECT_EQ("Re\xE7on.x", platform::fs::ReadFileName("Re\xC3\xA7on.x"));
    EXPECT_TRUE(m_said.empty());
    EXPECT_EQ("", platform::fs::RefusedNameReason("Models\\Jeep.x"));
    EXPECT_EQ("Re\xC3\xA7on.x", platform::fs::WrittenNameText("Re\xE7on.x"));
}

TEST_F(RefusedNamesTest, aRefusedNameIsSaidWithWhereItIsNamedAndNamesNoFile)
{
    const std::string native = m_folder.File("Tree\xE4\xBA\x94.x");
    const std::string shown = m_folder.File("Tree<U+4E94>.x");
    EXPECT_EQ(shown, platform::fs::ReadFileName(native, "Models\\Tree.smp"));
    ASSERT_EQ(1u, m_said.size());
    EXPECT_EQ(native + ": " + kReason + "; it is named in Models\\Tree.smp", m_said[0]);
    m_said.clear();

    // A file standing under the shown form is not the one the user named.
    std::ofstream(shown) << "not this one";
    const std::string before = testsupport::ReadFileBytes(shown);
    struct Way {
        const char* what;
        std::function<bool(const std::string&)> uses;
    } ways[] = {
        {"read whole", [](const std::string& p) {
             std::string bytes;
             return platform::fs::ReadWholeFile(p, &bytes, platform::fs::FileKind::kMesh);
         }},
        {"opened to read", [](const std::string& p) {
             std::string reason;
             const int fd = platform::fs::OpenForReading(p, platform::fs::FileKind::kOther, &reason);
             if (fd >= 0)
                 ::close(fd);
             return fd >= 0;
         }},
        {"saved", [](const std::string& p) { return platform::WriteFileAtomically(p, "new"); }},
        {"appended to", [](const std::string& p) { return platform::AppendToFile(p, "more"); }},
        {"replaced as a stream", [](const std::string& p) {
             platform::PendingReplacement replacement;
             return replacement.Begin(p);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        EXPECT_FALSE(way.uses(shown));
        // Named in the program's form too, joined to a folder.
        EXPECT_FALSE(way.uses(platform::fs::ToProgramPath(shown)));
    }
    EXPECT_EQ(before, testsupport::ReadFileBytes(shown));
    EXPECT_TRUE(m_said.empty()) << "said again: " << m_said[0];
    EXPECT_EQ(kReason, platform::fs::RefusalReason(shown, platform::fs::FileKind::kPicture));
    EXPECT_EQ(kReason, platform::fs::RefusedNameReason("Other\\Tree<U+4E94>.x"));
    platform::WriteFileAtomically(shown, "new");
    EXPECT_EQ(kReason, platform::LastWriteError());

    // Written back, the name is the user's own again.
    EXPECT_EQ(native, platform::fs::WrittenNameText(shown));
}

} // namespace
} // namespace refusednames
