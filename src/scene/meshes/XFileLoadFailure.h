// The words for an X file that did not load, shared by the static and the
// animated meshes so that the user reads the same reason for either.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// "Failed to load the X file <path>: <why>", the reason taken from what the
// loader returned and from whether the file is there at all.
std::string DescribeXFileLoadFailure(const std::string& path, HRESULT hr);
