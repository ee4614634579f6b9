#include "platform/xml/DomDocument.h"

#include "platform/fs/AtomicFile.h"
#include "platform/fs/ReadFile.h"
#include "platform/xml/NodeWrap.h"
#include "platform/xml/Windows1252.h"
#include "platform/xml/Windows1252Encoding.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace platform::xml {
namespace {

constexpr const char* kDeclarationTarget = "xml";
constexpr const char* kNewDeclaration = "version=\"1.0\" encoding=\"Windows-1252\"";
// Quiet, and nothing from the network; entities stay references, so no
// external file is ever read and no expansion can blow up.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

xmlNode* Raw(Node* node) { return reinterpret_cast<xmlNode*>(node); }
const xmlChar* Chars(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

void Silence(void*, const char*, ...) {}

void PrepareLibxml2()
{
    RegisterWindows1252Encoding();
    // Per thread in libxml2: errors outside a parser context (encoders,
    // the serialiser) would otherwise go to standard error.
    xmlSetGenericErrorFunc(nullptr, Silence);
}

bool IsBlank(const xmlChar* text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

// The next node of a depth-first walk of root's subtree.
xmlNode* NextInTree(xmlNode* node, xmlNode* root)
{
    if (node->children && node->type == XML_ELEMENT_NODE)
        return node->children;
    while (node != root && !node->next)
        node = node->parent;
    return node == root ? nullptr : node->next;
}

// Whitespace-only text is layout, not content: readers that take "the first
// child, whatever it is" must see the same nodes in an indented file as in
// a compact one. Runs on a fresh tree, before anyone holds its nodes.
void DropBlankText(xmlDoc* doc)
{
    xmlNode* root = reinterpret_cast<xmlNode*>(doc);
    for (xmlNode* node = root->children; node;) {
        xmlNode* next = NextInTree(node, root);
        if (node->type == XML_TEXT_NODE && IsBlank(node->content)) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
        node = next;
    }
}

// The declaration as written in the file, between "<?xml" and "?>".
std::string DeclarationOf(std::string_view bytes, const xmlDoc* doc)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    bool ascii = bytes.size() > 5 && bytes.substr(0, 5) == "<?xml" &&
                 (bytes[5] == ' ' || bytes[5] == '\t' || bytes[5] == '\r' || bytes[5] == '\n');
    if (ascii) {
        size_t end = bytes.find("?>");
        std::string_view data = bytes.substr(6, end - 6);
        size_t first = data.find_first_not_of(" \t\r\n");
        size_t last = data.find_last_not_of(" \t\r\n");
        return first == std::string_view::npos ? "" : std::string(data.substr(first, last - first + 1));
    }
    // UTF-16 files: say what the parser found.
    if (!doc->encoding)
        return {};
    return std::string("version=\"") + reinterpret_cast<const char*>(doc->version ? doc->version : Chars("1.0")) +
           "\" encoding=\"" + reinterpret_cast<const char*>(doc->encoding) + "\"";
}

void InsertFirst(xmlDoc* doc, xmlNode* node)
{
    if (doc->children)
        xmlAddPrevSibling(doc->children, node);
    else
        xmlAddChild(reinterpret_cast<xmlNode*>(doc), node);
}

void PrependDeclaration(xmlDoc* doc, const std::string& data)
{
    InsertFirst(doc, xmlNewDocPI(doc, Chars(kDeclarationTarget), Chars(data.c_str())));
}

xmlNode* FindDeclaration(xmlDoc* doc)
{
    xmlNode* first = doc->children;
    if (first && first->type == XML_PI_NODE && xmlStrcmp(first->name, Chars(kDeclarationTarget)) == 0)
        return first;
    return nullptr;
}

// The encoding="..." pseudo-attribute of a declaration; UTF-8 without one.
std::string EncodingOf(const std::string& declaration)
{
    size_t at = declaration.find("encoding");
    if (at != std::string::npos) {
        size_t open = declaration.find_first_of("\"'", at);
        if (open != std::string::npos) {
            size_t close = declaration.find(declaration[open], open + 1);
            if (close != std::string::npos)
                return declaration.substr(open + 1, close - open - 1);
        }
    }
    return "UTF-8";
}

// The encoding a file's declaration names, when it starts with one written
// in ASCII (no byte-order mark); empty otherwise.
std::string DeclaredEncoding(std::string_view bytes)
{
    if (bytes.substr(0, 6) != "<?xml " && bytes.substr(0, 6) != "<?xml\t")
        return {};
    size_t end = bytes.find("?>");
    if (end == std::string_view::npos)
        return {};
    return EncodingOf(std::string(bytes.substr(6, end - 6)));
}

// The whole text in UTF-8 through libxml2's converter for the encoding;
// false when there is none or the bytes do not convert.
bool ConvertWhole(std::string_view bytes, const std::string& encoding, std::string* utf8)
{
    xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler(encoding.c_str());
    if (!handler)
        return false;
    xmlBuffer* in = xmlBufferCreate();
    xmlBuffer* out = xmlBufferCreate();
    xmlBufferAdd(in, Chars(std::string(bytes).c_str()), int(bytes.size()));
    int result = 0;
    while (xmlBufferLength(in) > 0 && (result = xmlCharEncInFunc(handler, out, in)) > 0) {
    }
    const bool good = xmlBufferLength(in) == 0 && result >= 0;
    if (good)
        utf8->assign(reinterpret_cast<const char*>(xmlBufferContent(out)), size_t(xmlBufferLength(out)));
    xmlBufferFree(in);
    xmlBufferFree(out);
    xmlCharEncCloseFunc(handler);
    return good;
}

// libxml2 converts a declared eight-bit file piece by piece while it parses,
// and a long name that straddles two pieces comes out misaligned: a file we
// wrote ourselves would then not load again. Converting the whole text first
// leaves the parser plain UTF-8 in one piece. False leaves the bytes to
// libxml2, which then reports what is wrong with them.
bool ToUtf8BeforeParsing(std::string_view bytes, std::string* utf8)
{
    std::string encoding = DeclaredEncoding(bytes);
    if (encoding.empty() || strcasecmp(encoding.c_str(), "UTF-8") == 0 || bytes.size() > size_t(INT32_MAX))
        return false;
    if (strcasecmp(encoding.c_str(), "Windows-1252") == 0) {
        *utf8 = Windows1252ToUtf8(bytes);
        return true;
    }
    return ConvertWhole(bytes, encoding, utf8);
}

bool Serialize(xmlDoc* doc, const char* encoding, std::string* out)
{
    xmlBuffer* buffer = xmlBufferCreate();
    if (!buffer)
        return false;
    bool good = false;
    if (xmlSaveCtxt* save = xmlSaveToBuffer(buffer, encoding, XML_SAVE_NO_DECL)) {
        good = xmlSaveDoc(save, doc) >= 0;
        good = xmlSaveClose(save) >= 0 && good;
    }
    if (good)
        out->append(reinterpret_cast<const char*>(xmlBufferContent(buffer)), size_t(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return good;
}

// Characters XML 1.0 cannot hold (the C0 controls but tab, LF and CR)
// become blanks; writing them would make a file that no longer loads.
std::string ToXmlText(std::string_view text)
{
    std::string clean(text);
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            c = ' ';
    return clean;
}

// The parser's own words for the first fault, with its line.
std::string ParseFailure(std::string_view bytes)
{
    if (bytes.empty())
        return "the file is empty";
    std::string text = "it is not well-formed XML";
    const xmlError* error = xmlGetLastError();
    if (!error || !error->message)
        return text;
    std::string message = error->message;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return text + " (line " + std::to_string(error->line) + ": " + message + ")";
}

bool IsXmlName(const std::string& name) { return !name.empty() && xmlValidateName(Chars(name.c_str()), 0) == 0; }

bool CanHoldElements(const xmlNode* node)
{
    return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE ||
           node->type == XML_DOCUMENT_FRAG_NODE;
}

bool HasElementChild(const xmlNode* node)
{
    for (const xmlNode* child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

} // namespace

// Every tree the document had: the current one last. A tree replaced by a
// load, and every node detached from a tree, stay alive until the document
// goes, so that handles the program still holds never dangle.
struct DomDocument::Trees {
    struct Tree {
        xmlDoc* doc;
        std::vector<xmlNode*> detached;
    };
    std::vector<Tree> trees;

    xmlDoc* Current() { return trees.back().doc; }
    void Add(xmlDoc* doc) { trees.push_back({doc, {}}); }
    Tree* Owning(const xmlDoc* doc)
    {
        for (Tree& tree : trees)
            if (tree.doc == doc)
                return &tree;
        return nullptr;
    }
    ~Trees()
    {
        // Detached nodes first: their names may live in their tree's dictionary.
        for (Tree& tree : trees) {
            for (xmlNode* node : tree.detached)
                xmlFreeNode(node);
            xmlFreeDoc(tree.doc);
        }
    }
};

DomDocument::DomDocument() : m_pTrees(std::make_unique<Trees>())
{
    PrepareLibxml2();
    xmlDoc* doc = xmlNewDoc(Chars("1.0"));
    PrependDeclaration(doc, kNewDeclaration);
    m_pTrees->Add(doc);
}

DomDocument::~DomDocument() = default;

bool DomDocument::LoadFile(const std::string& nativePath)
{
    std::string bytes;
    m_bLoadFailureSaid = false;
    if (fs::ReadNativeFile(nativePath, &bytes, fs::FileKind::kXml, &m_strLoadFailure, &m_bLoadFailureSaid))
        return LoadBytes(bytes);
    m_pTrees->Add(xmlNewDoc(Chars("1.0")));
    return false;
}

bool DomDocument::LoadBytes(std::string_view bytes)
{
    PrepareLibxml2();
    xmlDoc* doc = nullptr;
    std::string utf8;
    const char* forcedEncoding = nullptr;
    if (ToUtf8BeforeParsing(bytes, &utf8)) {
        bytes = utf8;
        forcedEncoding = "UTF-8";
    }
    m_strLoadFailure.clear();
    m_bLoadFailureSaid = false;
    xmlResetLastError();
    if (bytes.size() <= size_t(INT32_MAX))
        doc = xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, forcedEncoding, kParseOptions);
    if (!doc) {
        m_strLoadFailure = bytes.size() <= size_t(INT32_MAX) ? ParseFailure(bytes) : "the file is too large";
        m_pTrees->Add(xmlNewDoc(Chars("1.0")));
        return false;
    }
    DropBlankText(doc);
    std::string declaration = DeclarationOf(bytes, doc);
    if (!declaration.empty())
        PrependDeclaration(doc, declaration);
    m_pTrees->Add(doc);
    return true;
}

bool DomDocument::SaveFile(const std::string& nativePath)
{
    std::string bytes;
    if (!SaveBytes(&bytes))
        return false;
    // A write-protected file is kept as it is; the save fails with the reason.
    return WriteFileAtomically(nativePath, bytes);
}

bool DomDocument::SaveBytes(std::string* bytes)
{
    PrepareLibxml2();
    xmlDoc* doc = m_pTrees->Current();
    xmlNode* declaration = FindDeclaration(doc);
    std::string encoding = "UTF-8";
    bytes->clear();
    if (declaration) {
        std::string data = declaration->content ? reinterpret_cast<const char*>(declaration->content) : "";
        encoding = EncodingOf(data);
        *bytes = "<?xml " + data + "?>\n";
        // The serialiser writes its own declaration or none; ours is written
        // above, so it must not see the node.
        xmlUnlinkNode(declaration);
    }
    bool good = Serialize(doc, encoding.c_str(), bytes);
    if (declaration)
        InsertFirst(doc, declaration);
    return good;
}

Node* DomDocument::GetDocumentNode() { return Wrap(reinterpret_cast<xmlNode*>(m_pTrees->Current())); }

Node* DomDocument::AppendElement(Node* parent, std::string_view name)
{
    xmlNode* container = parent ? Raw(parent) : reinterpret_cast<xmlNode*>(m_pTrees->Current());
    std::string elementName(name);
    if (!CanHoldElements(container) || !IsXmlName(elementName))
        return nullptr;
    if (container->type == XML_DOCUMENT_NODE && HasElementChild(container))
        return nullptr;
    // Made in the parent's own tree, which after a load may be a replaced one.
    xmlNode* element = xmlNewDocNode(container->doc, nullptr, Chars(elementName.c_str()), nullptr);
    if (!element)
        return nullptr;
    if (!xmlAddChild(container, element)) {
        xmlFreeNode(element);
        return nullptr;
    }
    return Wrap(element);
}

bool DomDocument::AppendText(Node* element, std::string_view text)
{
    if (!element || Raw(element)->type != XML_ELEMENT_NODE)
        return false;
    std::string clean = ToXmlText(text);
    if (!xmlCheckUTF8(Chars(clean.c_str())))
        return false;
    xmlNode* node = xmlNewDocTextLen(Raw(element)->doc, Chars(clean.c_str()), int(clean.size()));
    return node && xmlAddChild(Raw(element), node);
}

bool DomDocument::SetAttribute(Node* element, std::string_view name, std::string_view value)
{
    if (!element || Raw(element)->type != XML_ELEMENT_NODE)
        return false;
    std::string attributeName(name);
    std::string clean = ToXmlText(value);
    if (!IsXmlName(attributeName) || !xmlCheckUTF8(Chars(clean.c_str())))
        return false;
    return xmlSetProp(Raw(element), Chars(attributeName.c_str()), Chars(clean.c_str())) != nullptr;
}

bool DomDocument::RemoveNode(Node* node)
{
    if (!node)
        return false;
    xmlNode* raw = Raw(node);
    if (raw->type == XML_DOCUMENT_NODE || raw->type == XML_ATTRIBUTE_NODE || !raw->parent)
        return false;
    Trees::Tree* tree = m_pTrees->Owning(raw->doc);
    if (!tree)
        return false;
    xmlUnlinkNode(raw);
    tree->detached.push_back(raw);
    return true;
}

bool DomDocument::ParseOnly(std::string_view bytes)
{
    PrepareLibxml2();
    if (bytes.size() > size_t(INT32_MAX))
        return false;
    xmlDoc* doc = xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr, kParseOptions);
    xmlFreeDoc(doc);
    return doc != nullptr;
}

} // namespace platform::xml
