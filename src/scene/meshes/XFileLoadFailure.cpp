#include "scene/meshes/XFileLoadFailure.h"

#include "platform/d3dx/XFileCompressed.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"

std::string DescribeXFileLoadFailure(const std::string& path, HRESULT hr)
{
    std::string text = "Failed to load the X file " + path;
    // A folder, a pipe, a loop of links or a file that may not be read in
    // its place was refused unread, for what it is.
    const std::string refusal =
        platform::fs::RefusalReason(platform::fs::ToNativePath(path), platform::fs::FileKind::kMesh);
    if (!refusal.empty())
        return text + ": " + refusal;
    if (!platform::fs::FileExists(path))
        return text + ": it is missing";
    // The loader says out of memory only for a compressed file that claims
    // more than the reader expands.
    if (hr == E_OUTOFMEMORY)
        return text + ": it would expand to more than " +
               std::to_string(platform::d3dx::kMaxExpandedXFileBytes >> 20) + " MB, the most an X file may hold";
    return text + ": it is damaged or not an X file";
}
