/*
 * Decides which attributes an element keeps and reads them back from a node. CLogicDocument asks
 * KeptLogicAttributes while it builds each element, so an attribute missing from the table never
 * reaches the interpreter.
 */
#include "speech/LogicNode.h"

#include <strings.h>

namespace {

struct KeptAttributes {
    const char* element;
    std::vector<const char*> names;
};

const std::vector<KeptAttributes>& Table()
{
    // Built on the first call and kept for the rest of the run, so the lists that
    // KeptLogicAttributes returns by reference stay valid.
    static const std::vector<KeptAttributes> table = {
        {"CallEvent", {"type", "what", "which"}},
        {"Event", {"type", "what", "which"}},
        {"SeekEvent", {"type", "what", "which"}},
        {"GoTo", {"levelsUp"}},
        {"Msg", {"class", "parameter"}},
        {"Say", {"filename", "bargeIn"}},
        {"Sequence", {"cycleToFirstEachTime"}},
        {"SetTimer", {"pause"}},
        {"State", {"name"}},
        {"TargetState", {"name"}},
    };
    return table;
}

} // namespace

CLogicNode::CLogicNode(std::string name, bool bIsElement)
    : m_strName(std::move(name))
{
    const std::size_t limit = bIsElement ? kMaxNameLength : kMaxTextLength;
    if (m_strName.size() > limit)
        m_strName.resize(limit);
}

// The pointer leads into the node's own attribute list, so it must not outlive the node.
const std::string* CLogicNode::FindAttribute(const char* pszName) const
{
    for (const CLogicAttribute& attribute : m_attributes)
        if (attribute.name == pszName)
            return attribute.value ? &*attribute.value : nullptr;
    return nullptr;
}

const std::vector<const char*>& KeptLogicAttributes(const std::string& elementName)
{
    static const std::vector<const char*> none;
    for (const KeptAttributes& entry : Table())
        if (strcasecmp(entry.element, elementName.c_str()) == 0)
            return entry.names;
    return none;
}
