#include "speech/LogicDocument.h"

#include "app/log/Log.h"
#include "app/xml/XmlDocument.h"
#include "app/xml/XmlTextForms.h"
#include "platform/fs/ReadFile.h"

#include <cstring>
#include <strings.h>
#include <string>
#include <utility>

namespace {

// The number attributes the interpreter reads: a message's class and
// parameter, a timer's pause in seconds. They are read here, once, through
// the document, which says a value that is not a number; what is kept is the
// number taken, so the interpreter reads it as the file meant it. A negative
// pause is none; one of infinity never ends.
constexpr FileNumberRange kPauses{0.0f, kFileNumberReach};

std::optional<std::string> NumberText(CXmlDocument& xml, XMLNODE node, const char* pszAttribute)
{
    if (std::strcmp(pszAttribute, "pause") == 0)
        return FormatXmlFloat(xml.GetCheckedFloatAttribute(node, pszAttribute, 0, kPauses));
    if (std::strcmp(pszAttribute, "class") == 0 || std::strcmp(pszAttribute, "parameter") == 0)
        return FormatXmlInt(xml.GetIntAttribute(node, pszAttribute, 0));
    return std::nullopt;
}

std::string NodeName(CXmlDocument& xml, XMLNODE node, bool* pbElement)
{
    char name[CLogicNode::kMaxTextLength + 1] = "";
    xml.CopyNodeName(node, name, sizeof name);
    *pbElement = name[0] != '#';
    if (*pbElement)
        return name;
    // Text and comments carry what they say: a "Say" logs the text inside it.
    xml.CopyNodeValue(node, name, sizeof name);
    return name;
}

// The one attribute of the dialogue that names a file: the recording a
// "Say" plays.
bool IsSpokenFile(const std::string& element, const char* pszAttribute)
{
    return strcasecmp(element.c_str(), "Say") == 0 && std::strcmp(pszAttribute, "filename") == 0;
}

} // namespace

CLogicDocument::CLogicDocument(const char* pszFileName)
{
    CXmlDocument xml;
    HRESULT hr = S_OK;
    {
        // The line below says a file that is there and was not read, once,
        // with the reader's or the parser's reason.
        platform::fs::CallerSaysRefusals callerSays;
        hr = xml.Load(pszFileName);
    }
    if (hr == 0)
        Build(xml);
    if (!IsEmpty())
        return;
    std::string line = "Some problem with the logic XML";
    if (hr != 0 && platform::fs::IsFileThere(pszFileName))
        line += std::string(": ") + pszFileName + ": " + xml.GetLoadFailure();
    // The dialogue reads its logic more than once a run.
    LogPrintOnce("logic\n" + line, line.c_str());
}

CLogicDocument::CLogicDocument(CXmlDocument& xml)
{
    Build(xml);
    if (IsEmpty())
        LogPrint("Some problem with the logic XML");
}

CLogicNode* CLogicDocument::MakeNode(CXmlDocument& xml, void* xmlNode, CLogicNode* pParent)
{
    const XMLNODE node = static_cast<XMLNODE>(xmlNode);
    bool bElement = false;
    m_nodes.push_back(std::make_unique<CLogicNode>(NodeName(xml, node, &bElement), bElement));
    CLogicNode* pNode = m_nodes.back().get();
    pNode->m_pParent = pParent;
    if (!bElement)
        return pNode;
    for (const char* pszAttribute : KeptLogicAttributes(pNode->m_strName)) {
        CLogicAttribute attribute{pszAttribute, std::nullopt};
        if (IsSpokenFile(pNode->m_strName, pszAttribute)) {
            attribute.value = xml.GetFileNameAttribute(node, pszAttribute);
        } else if (char* pszValue = xml.GetStringAttribute(node, pszAttribute, nullptr)) {
            attribute.value = NumberText(xml, node, pszAttribute).value_or(pszValue);
            if (attribute.value->size() > CLogicNode::kMaxValueLength)
                attribute.value->resize(CLogicNode::kMaxValueLength);
            delete[] pszValue;
        }
        pNode->m_attributes.push_back(std::move(attribute));
    }
    return pNode;
}

void CLogicDocument::Build(CXmlDocument& xml)
{
    XMLNODE documentNode = xml.GetDocumentNode();
    XMLNODE first = xml.FindChild(documentNode, nullptr);
    xml.ReleaseNode(documentNode);
    if (first == INVALID_XMLNODE || !first)
        return;
    m_pRoot = MakeNode(xml, first, nullptr);
    m_pCurrent = m_pRoot;

    // Children and following siblings wait on a work list instead of the
    // call stack: a file of thousands of siblings builds like a small one.
    std::vector<std::pair<CLogicNode*, XMLNODE>> pending{{m_pRoot, first}};
    while (!pending.empty()) {
        auto [pNode, node] = pending.back();
        pending.pop_back();
        XMLNODE child = xml.FindChild(node, nullptr);
        if (child != INVALID_XMLNODE && child) {
            pNode->m_pFirstChild = MakeNode(xml, child, pNode);
            pending.emplace_back(pNode->m_pFirstChild, child);
        }
        XMLNODE sibling = xml.GetNextSibling(node);
        if (sibling != INVALID_XMLNODE && sibling) {
            CLogicNode* pSibling = MakeNode(xml, sibling, pNode->m_pParent);
            pSibling->m_pPrevious = pNode;
            pNode->m_pNext = pSibling;
            pending.emplace_back(pSibling, sibling);
        }
        xml.ReleaseNode(node);
    }
}

const std::string& CLogicDocument::GetName() const
{
    static const std::string none;
    return m_pCurrent ? m_pCurrent->GetName() : none;
}

const std::string* CLogicDocument::GetAttribute(const char* pszName) const
{
    return m_pCurrent ? m_pCurrent->FindAttribute(pszName) : nullptr;
}

bool CLogicDocument::Down()
{
    if (!m_pCurrent || !m_pCurrent->m_pFirstChild)
        return false;
    m_pCurrent->m_pResumeChild = m_pCurrent->m_pFirstChild;
    m_pCurrent = m_pCurrent->m_pFirstChild;
    return true;
}

bool CLogicDocument::DownResume()
{
    if (m_pCurrent && m_pCurrent->m_pResumeChild) {
        m_pCurrent = m_pCurrent->m_pResumeChild;
        return true;
    }
    return Down();
}

bool CLogicDocument::Up()
{
    if (!m_pCurrent || !m_pCurrent->m_pParent)
        return false;
    m_pCurrent = m_pCurrent->m_pParent;
    return true;
}

bool CLogicDocument::Step(bool bForward)
{
    if (!m_pCurrent)
        return false;
    CLogicNode* pTo = bForward ? m_pCurrent->m_pNext : m_pCurrent->m_pPrevious;
    if (m_pCurrent->m_pParent)
        m_pCurrent->m_pParent->m_pResumeChild = pTo;
    if (!pTo)
        return false;
    m_pCurrent = pTo;
    return true;
}

bool CLogicDocument::Next() { return Step(true); }

bool CLogicDocument::Previous() { return Step(false); }

void CLogicDocument::Rewind()
{
    while (Previous()) {
    }
}
