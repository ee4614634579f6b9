/*
 * Reads libxml2 trees through opaque handles that are the node pointers themselves, so a handle
 * costs no allocation and is cast straight back. GetFirstChild and GetNextSibling hand out
 * pointers stored in the tree, while names and values come out as copies. The node's type is
 * checked before fields that only some kinds have, because libxml2's attribute and document
 * structures share only their first fields with an ordinary node. Nothing here changes the tree.
 */
#include "platform/xml/DomNode.h"

#include "platform/xml/NodeWrap.h"

#include <libxml/tree.h>

#include <cstring>

namespace platform::xml {
namespace {

const xmlNode* Raw(const Node* node) { return reinterpret_cast<const xmlNode*>(node); }

const char* Text(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

// The qualified name of an element or attribute: libxml2 keeps the prefix
// apart from the local name.
std::string QualifiedName(const xmlNs* ns, const xmlChar* name)
{
    std::string result;
    // Prefix "a" and local name "b" give "a:b"; a default namespace has no prefix and leaves the
    // bare name.
    if (ns && ns->prefix) {
        result = Text(ns->prefix);
        result += ':';
    }
    result += name ? Text(name) : "";
    return result;
}

// Guards the read of content in GetValue: attributes and documents have other fields, or none, at
// that place.
bool HasValue(xmlElementType type)
{
    return type == XML_TEXT_NODE || type == XML_CDATA_SECTION_NODE || type == XML_COMMENT_NODE ||
           type == XML_PI_NODE;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool Equal(std::string_view a, std::string_view b, bool ignoreCase)
{
    // Equal lengths let one index serve both texts below; folding ASCII never changes a length.
    if (a.size() != b.size())
        return false;
    if (!ignoreCase)
        return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

} // namespace

int GetType(const Node* node)
{
    if (!node)
        return 0;
    switch (Raw(node)->type) {
    case XML_ELEMENT_NODE: return kElementNode;
    case XML_ATTRIBUTE_NODE: return kAttributeNode;
    case XML_TEXT_NODE: return kTextNode;
    case XML_CDATA_SECTION_NODE: return kCDataSectionNode;
    case XML_ENTITY_REF_NODE: return kEntityReferenceNode;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL: return kEntityNode;
    case XML_PI_NODE: return kProcessingInstructionNode;
    case XML_COMMENT_NODE: return kCommentNode;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return kDocumentNode;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return kDocumentTypeNode;
    case XML_DOCUMENT_FRAG_NODE: return kDocumentFragmentNode;
    case XML_NOTATION_NODE: return kNotationNode;
    default: return 0;
    }
}

std::string GetName(const Node* node)
{
    if (!node)
        return {};
    const xmlNode* raw = Raw(node);
    switch (raw->type) {
    // Only these two kinds have their ns read; a document keeps something else there.
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return QualifiedName(raw->ns, raw->name);
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return "#document";
    case XML_DOCUMENT_FRAG_NODE: return "#document-fragment";
    // A processing instruction gives its target here, so the declaration node is named "xml".
    default: return raw->name ? Text(raw->name) : "";
    }
}

bool NameEquals(const Node* node, std::string_view name, bool ignoreCase)
{
    if (!node)
        return false;
    const xmlNode* raw = Raw(node);
    // Elements without a prefix are the common case: no string is built.
    if (raw->type == XML_ELEMENT_NODE && !(raw->ns && raw->ns->prefix) && raw->name)
        return Equal(Text(raw->name), name, ignoreCase);
    // Prefixed elements are compared whole: "b" does not match "a:b".
    return Equal(GetName(node), name, ignoreCase);
}

Node* GetFirstChild(const Node* node)
{
    // An attribute's children are the pieces of its value, and an entity reference's child is the
    // entity's declaration, which lies outside this part of the tree.
    if (!node || Raw(node)->type == XML_ATTRIBUTE_NODE || Raw(node)->type == XML_ENTITY_REF_NODE)
        return nullptr;
    return Wrap(Raw(node)->children);
}

Node* GetNextSibling(const Node* node)
{
    // For an attribute, next is the element's next attribute, not a sibling in the DOM's sense.
    if (!node || Raw(node)->type == XML_ATTRIBUTE_NODE)
        return nullptr;
    return Wrap(Raw(node)->next);
}

int GetChildCount(const Node* node)
{
    int count = 0;
    for (Node* child = GetFirstChild(node); child; child = GetNextSibling(child))
        ++count;
    return count;
}

std::optional<std::string> GetValue(const Node* node)
{
    if (!node || !HasValue(Raw(node)->type))
        return std::nullopt;
    // Content can be null, as in an instruction without data; that gives an empty string, distinct
    // from the nothing given for kinds without a value.
    const xmlChar* content = Raw(node)->content;
    return std::string(content ? Text(content) : "");
}

std::optional<std::string> GetAttribute(const Node* element, std::string_view name)
{
    if (!element || Raw(element)->type != XML_ELEMENT_NODE)
        return std::nullopt;
    for (const xmlAttr* attribute = Raw(element)->properties; attribute; attribute = attribute->next) {
        // The qualified name is built only for attributes with a prefix; the others are compared
        // in place.
        bool plain = !(attribute->ns && attribute->ns->prefix);
        bool match = plain ? Equal(Text(attribute->name), name, false)
                           : QualifiedName(attribute->ns, attribute->name) == name;
        if (!match)
            continue;
        // A single text child is the usual form; entity references inside
        // the value make several children.
        const xmlNode* child = attribute->children;
        if (child && !child->next && child->type == XML_TEXT_NODE)
            return std::string(child->content ? Text(child->content) : "");
        // An attribute with an empty value may have no child and then ends here too, giving an
        // empty string rather than nothing. The 1 asks for entity references to be replaced by
        // their text; the string returned is ours to free.
        xmlChar* value = xmlNodeListGetString(attribute->doc, attribute->children, 1);
        std::string result = value ? Text(value) : "";
        xmlFree(value);
        return result;
    }
    return std::nullopt;
}

} // namespace platform::xml
