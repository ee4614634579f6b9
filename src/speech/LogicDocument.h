// A dialogue logic file in memory: its tree of nodes and a cursor, the
// current node, that the interpreter moves with the primitives below. Names
// and attribute values compare exactly, with regard to case.
//
// The "resume child" of a node remembers where a later visit goes on: Down
// and Next keep it up to date, so a sequence continues after the point it
// stopped at.
#pragma once

#include "speech/LogicNode.h"

#include <memory>
#include <vector>

class CXmlDocument;

class CLogicDocument {
public:
    // Loads the file; one that cannot be read, or holds nothing, gives an
    // empty document (no root, no current node) and the log says so.
    explicit CLogicDocument(const char* pszFileName);
    explicit CLogicDocument(CXmlDocument& xml);

    bool IsEmpty() const { return !m_pRoot; }
    CLogicNode* GetRoot() const { return m_pRoot; }
    CLogicNode* GetCurrent() const { return m_pCurrent; }
    void SetCurrent(CLogicNode* pNode) { m_pCurrent = pNode; }

    // "" without a current node.
    const std::string& GetName() const;
    const std::string* GetAttribute(const char* pszName) const;

    bool Down();
    bool DownResume();
    bool Up();
    bool Next();
    bool Previous();
    // Back to the first sibling; the parent's resume child ends as none.
    void Rewind();

private:
    // Next or Previous: the parent's resume child follows the step.
    bool Step(bool bForward);
    void Build(CXmlDocument& xml);
    CLogicNode* MakeNode(CXmlDocument& xml, void* xmlNode, CLogicNode* pParent);

    // Owns every node; the links between them are plain pointers, so a long
    // file is neither built nor freed by recursion.
    std::vector<std::unique_ptr<CLogicNode>> m_nodes;
    CLogicNode* m_pRoot = nullptr;
    CLogicNode* m_pCurrent = nullptr;
};
