// The trial results file named with an accented letter: written under that
// name as this system spells it, and extended by the next trial rather than
// set aside as a file that could not be read.
#include "speech/TrialResults.h"
#include "support/FileBytes.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace stdfs = std::filesystem;

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(TrialResultsFileTest, aFileNamedWithALetterOfTheCodePageIsWrittenAndExtendedUnderItsName)
{
    struct Case {
        const char* program;
        const char* native;
    } cases[] = {{"Trials.xml", "Trials.xml"}, {"Re\xE7on.xml", "Re\xC3\xA7on.xml"}};
    testsupport::TempFolder folder;
    const stdfs::path before = stdfs::current_path();
    stdfs::current_path(folder.Path());
    testsupport::StartEmptyLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.native);
        for (const char* tester : {"First", "Second"}) {
            CTrialResults results;
            results.AddTester(tester);
            results.Write(c.program);
        }
        const std::string text = testsupport::ReadFileBytes(folder.File(c.native));
        EXPECT_EQ(1u, Count(text, "First")) << text;
        EXPECT_EQ(1u, Count(text, "Second")) << "the second trial extends the file";
    }
    size_t files = 0;
    for (const auto& entry : stdfs::directory_iterator(folder.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(2u, files) << "no file under another name, none set aside";
    stdfs::current_path(before);
}

} // namespace
