/*
 * Maps resource numbers to a pointer and size, without copying the bytes; registering a number
 * again replaces its entry.
 */
#include "platform/res/ResourceTable.h"

#include <map>

namespace platform::res {

namespace {

std::map<unsigned, ResourceData>& Table()
{
    // Created on first use, so registration during static initialisation works.
    static std::map<unsigned, ResourceData> table;
    return table;
}

} // namespace

void RegisterResource(unsigned id, const void* data, std::size_t size)
{
    Table()[id] = {data, size};
}

ResourceData FindResourceData(unsigned id)
{
    auto found = Table().find(id);
    return found == Table().end() ? ResourceData{} : found->second;
}

} // namespace platform::res
