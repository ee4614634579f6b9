// The behaviour host against the stand-in engine or one of its test
// variants: a working folder of its own holding the project file, the
// engine's journal of calls, and an empty log.
#pragma once

#include "platform/dynlib/DynamicLibrary.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace testsupport {

// Every frame greets at once, rests two updates, asks predicate 128, ends.
constexpr const char* kTestProject = "behavior Main\n"
                                     "    action 128 \"Hello world\"\n"
                                     "    wait 2\n"
                                     "    predicate 128\n"
                                     "end\n";

// Set up for the life of a test; a fixture derives from it beside its own.
class HostStage {
public:
    HostStage()
    {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_engineFolder.Path());
        setenv("BRELMORA_SIMBION_JOURNAL", JournalFile().c_str(), 1);
        StartEmptyLog();
    }

    ~HostStage()
    {
        platform::SetLibraryFile("Simbion.dll", nullptr);
        unsetenv("BRELMORA_SIMBION_JOURNAL");
        std::filesystem::current_path(m_previousFolder);
    }

    std::string JournalFile() const { return m_engineFolder.File("journal.txt"); }

    void WriteProject(const char* text = kTestProject) { std::ofstream(m_engineFolder.File("HelloWorld.sim")) << text; }

    void UseLibrary(const std::string& path) { platform::SetLibraryFile("Simbion.dll", path.c_str()); }

    // A private copy of a library: a host that fails after loading keeps its
    // library loaded, and its engine's state must not reach other tests.
    std::string CopyOf(const std::string& library)
    {
        const std::filesystem::path folder = m_engineFolder.Path() / ("copy" + std::to_string(++m_nCopies));
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(library, folder / "libSimbion.so");
        return (folder / "libSimbion.so").string();
    }

    std::vector<std::string> Journal() const
    {
        std::ifstream file(JournalFile());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    void ClearJournal() const { std::filesystem::remove(JournalFile()); }

    static bool IsLoaded(const std::string& library)
    {
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    }

    static std::string Library() { return BRELMORA_SIMBION_LIBRARY; }
    static std::string Variant(const char* name) { return std::string(BRELMORA_SIMBION_VARIANTS) + "/" + name + "/libSimbion.so"; }

    TempFolder m_engineFolder;
    std::filesystem::path m_previousFolder;
    int m_nCopies = 0;
};

class HostFixture : public testing::Test, protected HostStage {};

} // namespace testsupport
