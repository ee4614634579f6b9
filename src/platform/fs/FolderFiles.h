// The files of a folder, as the program names them.
//
// Offers: the regular files of a folder named as the program names folders
// (backslashes, any case) that end in one extension (any case), by their
// program names in name order. A file whose name the program's code page
// cannot hold is left out and said once, as a refused file is: taken under
// another name it would be read, listed and written back as another file.
#pragma once

#include <string>
#include <vector>

namespace platform::fs {

// Which entries a listing takes: regular files only, or whatever stands
// under a matching name, for a reader that says and keeps what it cannot read.
enum class FolderEntries { RegularFiles, Any };

// extension with its dot: ".cvy".
std::vector<std::string> ListFolderFiles(const std::string& programFolder, const char* extension,
                                         FolderEntries taken = FolderEntries::RegularFiles);

// A file's name without its extension.
std::string WithoutExtension(const std::string& fileName);

} // namespace platform::fs
