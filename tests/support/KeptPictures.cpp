/*
 * Gives each test a picture folder and clears it according to the test's result. PictureFile and
 * the listener both get the folder from PictureFolder, so the listener finds what a test wrote.
 * The listener must be registered before the tests run, or old pictures stay.
 */
#include "support/KeptPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <system_error>
#include "BuildPaths.h"

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// Names of parameterised tests hold slashes; a folder name may not.
std::string FolderName(const std::string& suite, const std::string& test)
{
    std::string name = suite + "." + test;
    // Suite "Sizes/MapTest" with test "Draws/0" becomes "Sizes_MapTest.Draws_0", one folder
    // instead of nested ones.
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '_';
    return name;
}

fs::path PictureFolder(const testing::TestInfo* test)
{
    const fs::path root = fs::path(BRELMORA_BUILD_DIR) / "test-pictures";
    // Null between tests; the listener always passes a test, so it never clears "outside-tests".
    return test ? root / FolderName(test->test_suite_name(), test->name()) : root / "outside-tests";
}

class PictureFolderKeeper : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& test) override
    {
        // An earlier failed run's pictures would be taken for this run's.
        std::error_code ignored;
        fs::remove_all(PictureFolder(&test), ignored);
    }
    void OnTestEnd(const testing::TestInfo& test) override
    {
        const fs::path folder = PictureFolder(&test);
        std::error_code ignored;
        // A test that asked for no picture has no folder, so even its failure prints nothing here.
        if (!fs::exists(folder, ignored))
            return;
        if (test.result()->Failed())
            std::cout << "The pictures of " << test.test_suite_name() << "." << test.name() << " are kept in "
                      << folder.string() << std::endl;
        else
            fs::remove_all(folder, ignored);
    }
};

} // namespace

std::string PictureFile(const std::string& name)
{
    const fs::path folder = PictureFolder(testing::UnitTest::GetInstance()->current_test_info());
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return (folder / name).string();
}

bool RunningTestHasFailed() { return testing::Test::HasFailure(); }

void KeepPicturesOnlyOfFailedTests()
{
    // The listener list takes ownership and deletes the keeper, so it must come from new.
    testing::UnitTest::GetInstance()->listeners().Append(new PictureFolderKeeper);
}

} // namespace testsupport
