#include "support/TempFolder.h"

#include <cstdlib>
#include <system_error>

namespace testsupport {

TempFolder::TempFolder()
{
    char folder[] = "/tmp/brelmora-test-XXXXXX";
    if (mkdtemp(folder))
        m_path = folder;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace testsupport
