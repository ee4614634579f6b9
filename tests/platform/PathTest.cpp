#include "platform/fs/AtomicFile.h"
#include "platform/fs/Path.h"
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
    std::string program = platform::fs::ToProgramPath((m_root / "models" / "JEEP.smp").string());
    EXPECT_EQ((m_root / "Models" / "Jeep.smp").string(), platform::fs::ToNativePath(program));
}

TEST_F(PathTest, existenceAndOpeningGoThroughResolution)
{
    EXPECT_TRUE(platform::fs::FileExists("models\\jeep.smp"));
    EXPECT_FALSE(platform::fs::FileExists("models\\truck.smp"));
    std::FILE* file = platform::fs::OpenFile("SOUNDS\\ENGINES\\IDLE.wav", "rb");
    ASSERT_NE(nullptr, file);
    std::fclose(file);
}

TEST_F(PathTest, atomicWriteReplacesWholeOrLeavesTheOldFile)
{
    std::string target = (m_root / "Models" / "Jeep.smp").string();
    ASSERT_TRUE(platform::WriteFileAtomically(target, "new contents"));
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("new contents", text);

    EXPECT_FALSE(platform::WriteFileAtomically((m_root / "no" / "such" / "f").string(), "x"));
    EXPECT_TRUE(platform::WriteFileAtomically((m_root / "made" / "f").string(), "x", true));
    for (const auto& entry : stdfs::recursive_directory_iterator(m_root))
        EXPECT_EQ(std::string::npos, entry.path().string().find(".tmp")) << "no temporary left";
}

} // namespace
