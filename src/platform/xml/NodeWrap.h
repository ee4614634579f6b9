// A libxml2 node as the callers of the document see it: the same pointer,
// seen as an opaque Node.
#pragma once

#include <libxml/tree.h>

namespace platform::xml {

struct Node;

inline Node* Wrap(xmlNode* node) { return reinterpret_cast<Node*>(node); }

} // namespace platform::xml
