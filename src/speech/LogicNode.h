// One node of a dialogue logic file, kept as a tree with sibling, parent
// and resume links. The names of elements and the kept attributes are what
// the interpreter reads; everything else of the XML is dropped.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CLogicAttribute {
    std::string name;
    // None when the element lacks the attribute: the entry still exists so
    // that "the first attribute" of an element is always the same one.
    std::optional<std::string> value;
};

class CLogicNode {
public:
    // Element names are cut at this length; a text or comment node carries
    // its text instead, cut at the longer limit.
    static constexpr std::size_t kMaxNameLength = 30;
    static constexpr std::size_t kMaxTextLength = 150;
    static constexpr std::size_t kMaxValueLength = 99;

    CLogicNode(std::string name, bool bIsElement);

    const std::string& GetName() const { return m_strName; }
    // The value of the first kept attribute of that name; null when the entry
    // is missing or has no value.
    const std::string* FindAttribute(const char* pszName) const;
    const std::vector<CLogicAttribute>& GetAttributes() const { return m_attributes; }

    CLogicNode* m_pFirstChild = nullptr;
    CLogicNode* m_pResumeChild = nullptr;
    CLogicNode* m_pNext = nullptr;
    CLogicNode* m_pPrevious = nullptr;
    CLogicNode* m_pParent = nullptr;

private:
    std::string m_strName;
    std::vector<CLogicAttribute> m_attributes;

    friend class CLogicDocument;
};

// The attribute names an element of that name keeps, in their order; none
// for any other element. Element names compare without regard to case.
const std::vector<const char*>& KeptLogicAttributes(const std::string& elementName);
