// Reading nodes of a DomDocument. All text is UTF-8. A null node is no node:
// every function answers it with its empty result.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::xml {

// Opaque: a node of some DomDocument, alive as long as its document.
struct Node;

// The DOM's node type numbers.
enum NodeType : int {
    kElementNode = 1,
    kAttributeNode = 2,
    kTextNode = 3,
    kCDataSectionNode = 4,
    kEntityReferenceNode = 5,
    kEntityNode = 6,
    kProcessingInstructionNode = 7,
    kCommentNode = 8,
    kDocumentNode = 9,
    kDocumentTypeNode = 10,
    kDocumentFragmentNode = 11,
    kNotationNode = 12,
};

// The DOM type number; 0 for null and for DTD declarations, which the DOM
// does not show as nodes.
int GetType(const Node* node);
std::string GetName(const Node* node);
// Compares the whole name; ignoreCase folds ASCII letters only.
bool NameEquals(const Node* node, std::string_view name, bool ignoreCase);

Node* GetFirstChild(const Node* node);
Node* GetNextSibling(const Node* node);
int GetChildCount(const Node* node);

// The value of a text, CDATA, comment or processing-instruction node;
// nothing for elements, documents and the rest.
std::optional<std::string> GetValue(const Node* node);
// An element's attribute, looked up by its exact name.
std::optional<std::string> GetAttribute(const Node* element, std::string_view name);

} // namespace platform::xml
