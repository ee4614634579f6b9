// A temporary working folder with an empty "Models" folder in it, for the
// classes that find their files relative to the working directory. The old
// working directory comes back at the end of the test.
#pragma once

#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace scenetest {

class ModelsFolder {
public:
    ModelsFolder() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::create_directory(m_folder.Path() / "Models");
        std::filesystem::current_path(m_folder.Path());
    }
    ~ModelsFolder() { std::filesystem::current_path(m_previous); }

    std::filesystem::path Models() const { return m_folder.Path() / "Models"; }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Models() / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Models() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    testsupport::TempFolder m_folder;
    std::filesystem::path m_previous;
};

} // namespace scenetest
