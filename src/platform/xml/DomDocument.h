// One XML document in memory (see Dom.h for what the service offers).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::xml {

struct Node;

class DomDocument {
public:
    // Empty but for the declaration 'version="1.0" encoding="Windows-1252"'.
    DomDocument();
    ~DomDocument();
    DomDocument(const DomDocument&) = delete;
    DomDocument& operator=(const DomDocument&) = delete;

    // Replace the content; on failure the document is left empty, without
    // even a declaration. Nodes of the content replaced stay valid (and
    // detached) until the document is destroyed.
    bool LoadFile(const std::string& nativePath);
    bool LoadBytes(std::string_view bytes);
    // Why the last load failed, for the user: "No such file or directory",
    // "it is a folder", "the file is empty", "it is not well-formed XML
    // (line 3: ...)"; empty after a load that worked.
    const std::string& GetLoadFailure() const { return m_strLoadFailure; }
    // Whether the file's reader has said why the file was not read (a
    // refusal): its caller then adds no line of its own.
    bool WasLoadFailureSaid() const { return m_bLoadFailureSaid; }
    bool SaveFile(const std::string& nativePath);
    bool SaveBytes(std::string* bytes);

    Node* GetDocumentNode();

    // A new last child of parent (the document when null), or null when the
    // name is not an XML name, the parent cannot hold elements, or it is the
    // document and already has its element: a file with two would not load.
    Node* AppendElement(Node* parent, std::string_view name);
    bool AppendText(Node* element, std::string_view text);
    // Replaces an attribute of the same name; false for a non-element or a
    // name that is not an XML name.
    bool SetAttribute(Node* element, std::string_view name, std::string_view value);
    // Detaches the node from its parent; it stays valid until the document
    // is destroyed. False for the document itself or a node already detached.
    bool RemoveNode(Node* node);

    // libxml2 parsing the bytes alone, the tree thrown away: the yardstick
    // that loading is measured against.
    static bool ParseOnly(std::string_view bytes);

private:
    struct Trees;
    std::unique_ptr<Trees> m_pTrees;
    std::string m_strLoadFailure;
    bool m_bLoadFailureSaid = false;
};

} // namespace platform::xml
