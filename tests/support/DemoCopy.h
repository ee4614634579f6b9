// A copy of the demo data in a temporary folder of the test's own, removed
// with it. A test that runs the program on the demo runs it on the copy:
// the program writes beside its scenario (its control settings, convoy
// manifests, a log), and the checkout's data stays as it is whatever the
// test does, passing, failing or killed.
#pragma once

#include "support/TempFolder.h"

#include <filesystem>
#include <string>

namespace testsupport {

// Copies the checkout's demo folder, with the assets the build made in it,
// to the folder given (which must not exist yet).
void CopyTheDemo(const std::filesystem::path& to);

class DemoCopy {
public:
    DemoCopy();

    // The copy's folder, which holds the scenarios.
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    TempFolder m_folder;
    std::filesystem::path m_path;
};

} // namespace testsupport
