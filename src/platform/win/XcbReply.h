// A reply of the X server, freed with the pointer that holds it.
#pragma once

#include <cstdlib>
#include <memory>

namespace platform {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> Owned(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

} // namespace platform
