/*
 * Clones the source tree's data/demo folder recursively; a failed copy throws.
 */
#include "support/DemoCopy.h"

#include "BuildPaths.h"

namespace testsupport {

void CopyTheDemo(const std::filesystem::path& to)
{
    std::filesystem::copy(std::filesystem::path(BRELMORA_SOURCE_DIR) / "data" / "demo", to,
                          std::filesystem::copy_options::recursive);
}

// m_path is built from m_folder, which must stay declared before it.
DemoCopy::DemoCopy() : m_path(m_folder.Path() / "demo") { CopyTheDemo(m_path); }

} // namespace testsupport
