// One XML document of the program: every file format is created, loaded,
// walked, read and written through this class, with the text forms of
// XmlTextForms.h. It knows no file format; the element and attribute names
// belong to each format's owner.
//
// Node handles are the caller's: give each back with ReleaseNode. A handle
// stays valid until the document is destroyed, also after its node has been
// removed or the document loaded again. Lookups that find nothing return
// INVALID_XMLNODE; every function treats null and INVALID_XMLNODE as "no
// node", AddElement takes null as the document.
//
// The program's strings are 8-bit Windows-1252; a character of a file that
// has no 8-bit form reads as a blank. Strings and arrays returned as new
// copies come from new[]: the caller deletes them with delete[]. Buffer
// forms write at most size - 1 characters and a terminating NUL, and return
// the full length.
//
// Nothing is reported here: failures come back as a nonzero result, the
// invalid handle, null or the caller's default. Main thread only.
#pragma once

#include "app/xml/FileNumber.h"
#include "platform/math/D3DXMath.h"
#include "platform/uuid/Uuid.h"
#include "platform/win/WinTypes.h"
#include "platform/xml/DomNode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::xml {
class DomDocument;
}

using XMLNODE = platform::xml::Node*;
inline const XMLNODE INVALID_XMLNODE = reinterpret_cast<XMLNODE>(~std::uintptr_t(0));

class CXmlDocument {
public:
    // Empty but for the declaration 'version="1.0" encoding="Windows-1252"'.
    CXmlDocument();
    virtual ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // 0 on success. A file that is missing or not well-formed leaves the
    // document empty, without a root.
    HRESULT Load(const char* pszPath);
    // Why the last Load failed, in words for the user (see DomDocument).
    const std::string& GetLoadFailure() const;
    // Whether the reader has said why the file was not read: the caller
    // then says nothing more of it.
    bool WasLoadFailureSaid() const;
    // line, and why the last Load failed when the file is there but would
    // not load (the parser's words: a character XML cannot hold, a cut-off
    // element); line alone for a missing file or one the reader has said.
    std::string WithLoadFailure(const std::string& line) const;
    // Replaces the file whole (a read-only one too, which is left writable);
    // a file loaded and saved keeps the declaration it had.
    HRESULT Save(const char* pszPath);
    // The bytes Save would write, without writing them.
    HRESULT SaveToString(std::string* pBytes);

    XMLNODE GetDocumentNode();
    XMLNODE GetRootElement();

    // With a null name the first child of any kind; else the first child
    // whose name equals pszName without regard to case.
    XMLNODE FindChild(XMLNODE parent, const char* pszName);
    XMLNODE FindChildOfType(XMLNODE parent, int nType);
    XMLNODE GetNextSibling(XMLNODE node);
    void ReleaseNode(XMLNODE node);
    int CopyNodeName(XMLNODE node, char* pszBuffer, int nSize);
    char* GetNodeName(XMLNODE node);
    int GetChildCount(XMLNODE node);
    int GetNodeType(XMLNODE node);
    void RemoveNode(XMLNODE node);

    // A new last child of parent (the document when null), with a text node
    // when pszText is not null. The invalid handle when the element cannot
    // be made: a name that is not an XML name, or a second element at the
    // top of the document, which would make a file that does not load.
    XMLNODE AddElement(XMLNODE parent, const char* pszName, const char* pszText);
    XMLNODE AddIntElement(XMLNODE parent, const char* pszName, int nValue);
    XMLNODE AddIntArrayElement(XMLNODE parent, const char* pszName, int nCount, const int* pnValues);
    XMLNODE AddFloatElement(XMLNODE parent, const char* pszName, float fValue);
    XMLNODE AddFloatArrayElement(XMLNODE parent, const char* pszName, int nCount, const float* pfValues);
    XMLNODE AddVector2Element(XMLNODE parent, const char* pszName, const D3DXVECTOR2* pv);
    XMLNODE AddVector3Element(XMLNODE parent, const char* pszName, const D3DXVECTOR3* pv);
    XMLNODE AddMatrixElement(XMLNODE parent, const char* pszName, const D3DXMATRIX* pm);
    XMLNODE AddGuidElement(XMLNODE parent, const char* pszName, const GUID* pId);

    // A null name means "No Name", a null value "No Text"; a value that is a
    // file's name GetFileNameAttribute refused is written as the file held
    // it. E_INVALIDARG for
    // no element and for a name that is not an XML name ("No Name" is not).
    HRESULT SetAttribute(XMLNODE element, const char* pszName, const char* pszValue);
    HRESULT SetIntAttribute(XMLNODE element, const char* pszName, int nValue);
    HRESULT SetIntArrayAttribute(XMLNODE element, const char* pszName, int nCount, const int* pnValues);
    HRESULT SetFloatAttribute(XMLNODE element, const char* pszName, float fValue);
    HRESULT SetFloatArrayAttribute(XMLNODE element, const char* pszName, int nCount, const float* pfValues);
    HRESULT SetVector2Attribute(XMLNODE element, const char* pszName, const D3DXVECTOR2* pv);
    HRESULT SetVector3Attribute(XMLNODE element, const char* pszName, const D3DXVECTOR3* pv);
    HRESULT SetMatrixAttribute(XMLNODE element, const char* pszName, const D3DXMATRIX* pm);
    HRESULT SetGuidAttribute(XMLNODE element, const char* pszName, const GUID* pId);

    // Attributes are looked up by their exact name. A number attribute whose
    // text is not wholly a number (or a list of the wrong length) reads as
    // the default, said in the log with the file and the attribute.
    char* GetStringAttribute(XMLNODE node, const char* pszName, const char* pszDefault);
    // 0 and the buffer untouched when missing; an empty attribute gives 0
    // and an empty buffer.
    int CopyStringAttribute(XMLNODE node, const char* pszName, char* pszBuffer, int nSize);
    // A file's name, which must name that file and no other: one holding a
    // character the program's code page lacks is said once in the log with
    // the reason, and given with that character as its code point
    // ("<U+4E94>"), never blanked; no file is read or made under that form
    // (platform/fs/RefusedNames.h), and SetAttribute writes it back as the
    // file held it. Missing: std::nullopt; CopyFileNameAttribute then gives
    // 0 and leaves the buffer as it was.
    std::optional<std::string> GetFileNameAttribute(XMLNODE node, const char* pszName);
    int CopyFileNameAttribute(XMLNODE node, const char* pszName, char* pszBuffer, int nSize);
    int GetIntAttribute(XMLNODE node, const char* pszName, int nDefault);
    float GetFloatAttribute(XMLNODE node, const char* pszName, float fDefault);
    int* GetIntArrayAttribute(XMLNODE node, const char* pszName, int* pnCount);
    float* GetFloatArrayAttribute(XMLNODE node, const char* pszName, int* pnCount);
    D3DXVECTOR2 GetVector2Attribute(XMLNODE node, const char* pszName);
    D3DXVECTOR3 GetVector3Attribute(XMLNODE node, const char* pszName);
    D3DXMATRIX GetMatrixAttribute(XMLNODE node, const char* pszName);
    // A matrix that places an object in the world: one with a value that is
    // not a number or lies beyond any terrain reads as the identity, with one
    // log line naming the file and the attribute.
    D3DXMATRIX GetPlacementMatrixAttribute(XMLNODE node, const char* pszName);
    // A number the program uses as it stands, checked as FileNumber.h says;
    // missing it is fDefault, unchecked and unsaid; text that is no number is
    // fDefault held to the range, said.
    float GetCheckedFloatAttribute(XMLNODE node, const char* pszName, float fDefault, FileNumberRange range);
    // A whole number the program uses as it stands (a size in pixels, a
    // count): one outside nLowest..nHighest is brought to the nearer end,
    // text that is no number is nDefault held to the range, either said once
    // with the file, the field, the text and the value used; missing it is
    // nDefault, unchecked and unsaid. bBelowTakesDefault: a value below the
    // range is no value at all (a size of 0) and takes nDefault, held.
    int GetCheckedIntAttribute(XMLNODE node, const char* pszName, int nDefault, int nLowest, int nHighest,
                               bool bBelowTakesDefault = false);
    // A point whose coordinates are all in range, else the origin (also what
    // a list of the wrong length reads as), said once.
    D3DXVECTOR2 GetCheckedVector2Attribute(XMLNODE node, const char* pszName, FileNumberRange range);
    D3DXVECTOR3 GetCheckedVector3Attribute(XMLNODE node, const char* pszName, FileNumberRange range);
    // The file the document was last loaded from ("" when none).
    const std::string& GetPath() const { return m_strPath; }
    GUID GetGuidAttribute(XMLNODE node, const char* pszName);

    // The value of a text, comment, CDATA or processing-instruction node; an
    // element has none, so these give their default for it.
    int CopyNodeValue(XMLNODE node, char* pszBuffer, int nSize);
    char* GetNodeValue(XMLNODE node, const char* pszDefault);
    int GetIntValue(XMLNODE node, int nDefault);
    float GetFloatValue(XMLNODE node, float fDefault);
    int* GetIntArrayValue(XMLNODE node, int* pnCount);
    float* GetFloatArrayValue(XMLNODE node, int* pnCount);
    D3DXVECTOR2 GetVector2Value(XMLNODE node);
    D3DXVECTOR3 GetVector3Value(XMLNODE node);
    D3DXMATRIX GetMatrixValue(XMLNODE node);
    GUID GetGuidValue(XMLNODE node);

private:
    static bool IsNode(XMLNODE node) { return node && node != INVALID_XMLNODE; }
    static XMLNODE OrInvalid(XMLNODE node) { return node ? node : INVALID_XMLNODE; }
    XMLNODE AddTextElement(XMLNODE parent, const char* pszName, const std::string& text);
    HRESULT SetTextAttribute(XMLNODE element, const char* pszName, const std::string& text);

    std::unique_ptr<platform::xml::DomDocument> m_pDocument;
    std::string m_strPath;
};
