#include "support/TempFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace testsupport {

TempFolder::TempFolder()
{
    // The system's temporary folder, or the one TMPDIR names.
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "brelmora-test-XXXXXX").string();
    if (!error && mkdtemp(folder.data()))
        m_path = folder;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace testsupport
